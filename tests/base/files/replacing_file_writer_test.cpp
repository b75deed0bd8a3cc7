#include "base/files/replacing_file_writer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

// Texts are encoded into the writer's buffer in place: lines of mixed scripts that cross the
// buffer's flush point many times come out as the same UTF-8 as Qt's own encoder gives.
TEST(ReplacingFileWriter, TextsCrossingTheBufferComeOutAsUtf8)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list.txt");
    ReplacingFileWriter writer;
    ASSERT_TRUE(writer.Open(path).isEmpty());
    QByteArray expected;
    for (int i = 0; i < 20000; ++i) {
        const QString line = QString("%1 Björk – 東京 \U0001F3B5 <%2>").arg(i).arg(i % 7);
        ASSERT_TRUE(writer.WriteText(line));
        ASSERT_TRUE(writer.Write("\r\n"));
        expected += line.toUtf8() + "\r\n";
    }
    ASSERT_TRUE(writer.Commit().isEmpty());
    EXPECT_GT(expected.size(), 1 << 19);
    EXPECT_EQ(readAll(path), expected);
}

// A writer given up before its commit leaves the old file exactly as it was.
TEST(ReplacingFileWriter, WithoutCommitTheOldFileStays)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list.txt");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old list\n");
    }
    {
        ReplacingFileWriter writer;
        ASSERT_TRUE(writer.Open(path).isEmpty());
        writer.WriteText(QString(100000, QChar('x')));
    }
    EXPECT_EQ(readAll(path), "old list\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"list.txt"});
}
