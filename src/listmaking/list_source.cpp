/*
 * Reads one audio file per row and copies its tag and stream values into the caller's placeholder
 * object, so the tag object lives only as long as its row's load.
 */
#include "listmaking/list_source.h"

#include "base/files/local_path.h"
#include "listmaking/list_fields.h"
#include "listmaking/parse_object.h"

FileListSource::FileListSource(QStringList files, TMP3Options options)
    : m_files(std::move(files)), m_options(options)
{
}

bool FileListSource::Load(int i, TParseObject& object, QString& error)
{
    // Clearing comes before the read, which can return early.
    object.Clear();
    TMP3Object file(m_options);
    if (Status loaded = file.LoadFromFile(LocalPath(m_files[i]), true); !loaded) {
        error = QString::fromStdString(loaded.message());
        return false;
    }
    object.LoadValues(file, m_files[i], m_fields);
    return true;
}

const ListFieldSet& FileListSource::Fields() const
{
    return FileListFields();
}
