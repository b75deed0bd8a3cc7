/*
 * Hands a capped read to readWholeFile and turns its answer, bytes or problem, into Qt types, with
 * the cap worded by SizeText.
 */
#include "base/files/bounded_file_read.h"

#include "base/files/local_path.h"
#include "tags/file/file_access.h"

QString SizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QString("%1 bytes").arg(bytes);
    static const char* const kUnits[] = {"KB", "MB", "GB", "TB"};
    double value = double(bytes) / 1024;
    int unit = 0;
    // Stops at TB, the last unit, however large the value.
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    // Whole values lose the decimal: 65536 bytes give 64 and "64 KB", 1536 give 1.5 and "1.5 KB".
    const bool whole = value == double(qint64(value));
    return QString::number(value, 'f', whole ? 0 : 1) + ' ' + kUnits[unit];
}

BoundedFileRead ReadRegularFile(const QString& path, qint64 maxBytes)
{
    WholeFileRead read = readWholeFile(LocalPath(path), maxBytes);
    BoundedFileRead result;
    result.ok = read.ok();
    if (read.problem == WholeFileRead::Problem::TooLarge)
        result.error = QString("it is larger than %1 (%2 bytes)").arg(SizeText(maxBytes)).arg(read.size);
    else
        result.error = QString::fromStdString(read.error);
    // On failure the bytes stay empty.
    if (result.ok)
        result.bytes = QByteArray(reinterpret_cast<const char*>(read.bytes.data()),
                                  qsizetype(read.bytes.size()));
    return result;
}
