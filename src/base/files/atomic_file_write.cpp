/*
 * Runs one ReplacingFileWriter through Open, Write and Commit.
 */
#include "base/files/atomic_file_write.h"

#include "base/files/replacing_file_writer.h"

QString WriteFileReplacing(const QString& path, const QByteArray& bytes)
{
    ReplacingFileWriter writer;
    if (QString error = writer.Open(path); !error.isEmpty())
        return error;
    // A failed write is remembered; Commit() reports it.
    writer.Write(bytes);
    return writer.Commit();
}
