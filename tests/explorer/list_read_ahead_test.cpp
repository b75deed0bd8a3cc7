/*
 * Checks that ListReadAhead hands back one result per listed path, in list order, carrying either
 * a file or an error text, and that destroying it early does not hang.
 */
#include "explorer/list_read_ahead.h"
#include "explorer_fixtures.h"
#include "tags/mp3/mp3_object.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace explorerfixtures;

TEST(ListReadAhead, GivesEveryFileInOrderWithItsTagsOrItsError)
{
    QTemporaryDir disk;
    const QString folder = disk.path() + "/";
    QStringList files;
    for (int i = 0; i < 600; ++i) { // more than the worker reads ahead
        // Indexes 7, 107 and so on up to 507 name files that are never created, so six reads must
        // fail without shifting the results after them.
        if (i % 100 == 7) {
            files.append(folder + QString("missing %1.mp3").arg(i));
            continue;
        }
        const std::string title = "Title " + std::to_string(i);
        files.append(MakeFile(folder, QString("%1.mp3").arg(i), WithID3v2,
                              [&title](TMP3Object& m) { m.SetFrameText("TIT2", title); }));
    }
    ListReadAhead ahead(files, WithID3v2, TMP3Options{});
    for (int i = 0; i < files.size(); ++i) {
        const ListFileRead read = ahead.Next();
        if (i % 100 == 7) {
            EXPECT_FALSE(read.error.isEmpty()) << i;
            continue;
        }
        // An ASSERT rather than an EXPECT, because the next line dereferences read.file.
        ASSERT_TRUE(read.error.isEmpty()) << i << read.error.toStdString();
        EXPECT_EQ(read.file->GetFrameText("TIT2"), "Title " + std::to_string(i));
    }
}

TEST(ListReadAhead, StoppingPartWayEndsTheWorker)
{
    QTemporaryDir disk;
    QStringList files;
    for (int i = 0; i < 400; ++i)
        files.append(MakeFile(disk.path() + "/", QString("%1.mp3").arg(i), NoTags));
    {
        ListReadAhead ahead(files, 0, TMP3Options{});
        // One result out of 400 is taken, which leaves the rest pending when the scope closes.
        EXPECT_TRUE(ahead.Next().error.isEmpty());
    } // the worker, blocked with a full queue, must end here rather than hang
}
