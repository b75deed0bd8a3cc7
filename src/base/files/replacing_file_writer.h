#pragma once

#include <QByteArray>
#include <QString>

#include <string>

// Writes a file as a stream that replaces the old one only when complete: the bytes go to an
// unnamed file in the same folder, which Commit() syncs and renames over the old one. Destroyed
// without a commit, it leaves the old file as it was and nothing else behind. An existing file
// keeps its permissions; a link keeps pointing where it pointed and its target is replaced. The
// path may hold bytes that are not UTF-8 (see local_path.h). Errors are the system's reasons.
class ReplacingFileWriter
{
public:
    ReplacingFileWriter() = default;
    ~ReplacingFileWriter();
    ReplacingFileWriter(const ReplacingFileWriter&) = delete;
    ReplacingFileWriter& operator=(const ReplacingFileWriter&) = delete;

    // Empty on success, else why the file cannot be written.
    QString Open(const QString& path);
    // False once a write failed; Commit() then gives the reason.
    bool Write(const QByteArray& bytes);
    // The text as UTF-8, encoded straight into the buffer.
    bool WriteText(QStringView text);
    QString Commit();

private:
    void abandon();
    void flushIfFull();

    std::string m_target;
    std::string m_folder;
    std::string m_temporary; // empty while unnamed
    unsigned m_mode = 0;
    bool m_replacing = false;
    int m_fd = -1;
    int m_error = 0;
    QByteArray m_buffer;
};
