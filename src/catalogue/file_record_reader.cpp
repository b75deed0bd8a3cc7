#include "catalogue/file_record_reader.h"

#include <QFileInfo>

// Until the audio file object is in place, records carry the file facts only.
CatalogueRecordReader makeFileRecordReader()
{
    return [](const QString& path, CatalogueRecord& record, QString& error) {
        QFileInfo info(path);
        if (!info.isReadable()) {
            error = "The file cannot be read.";
            return false;
        }
        record = CatalogueRecord{};
        record.size = info.size();
        return true;
    };
}
