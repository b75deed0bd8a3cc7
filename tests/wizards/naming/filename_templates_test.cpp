/*
 * Exercises the store of filename templates, where each template is a file whose name is the
 * template's name and whose content is the format. Saving, listing, reading, searching, renaming
 * and deleting run in a temporary folder, in an order where each step relies on the ones before
 * it. The shipped templates are only read, and are laid over sample names with MatchTemplate to
 * see that exactly one fits each.
 */
#include "wizards/naming/filename_match.h"
#include "wizards/naming/filename_templates.h"
#include "wizards/naming/rename_template.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(FilenameTemplates, StoredReadFoundRenamedAndDeleted)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/FN2TWiz/";
    // The folder does not exist yet, so the first save has to create it. The names are saved out
    // of order to show that the list comes back sorted.
    ASSERT_TRUE(SaveFilenameTemplate(folder, "B dash", "%00 - %01"));
    ASSERT_TRUE(SaveFilenameTemplate(folder, "A track", "%09. %01"));
    ASSERT_TRUE(SaveFilenameTemplate(folder, "C same", "%00 - %01"));
    // A folder inside the template folder must not turn up as a template.
    QDir().mkpath(folder + "a folder");
    EXPECT_EQ(ListFilenameTemplates(folder), (QStringList{"A track", "B dash", "C same"}));
    QString format;
    ASSERT_TRUE(ReadFilenameTemplate(folder, "A track", format));
    EXPECT_EQ(format, "%09. %01");
    // The first template in list order with exactly this format.
    EXPECT_EQ(FindTemplateByFormat(folder, "%00 - %01"), "B dash");
    // The format is compared exactly. One space more at the end finds nothing, and nothing found
    // is an empty text.
    EXPECT_EQ(FindTemplateByFormat(folder, "%00 - %01 "), QString());

    EXPECT_EQ(ReadFilenameTemplate(folder, "Missing", format).text(),
              "File: " + folder + "Missing not found!");
    // This path leads to a file that exists, yet it is refused because a template name may not
    // contain a path.
    EXPECT_EQ(ReadFilenameTemplate(folder, "../FN2TWiz/A track", format).text(),
              "File: " + folder + "../FN2TWiz/A track not found!");
    EXPECT_EQ(SaveFilenameTemplate(folder, "x/y", "%00").text(), "Error saving config!");
    // Renaming onto an existing name fails and leaves both files in place, which the successful
    // rename of "A track" on the next line relies on.
    EXPECT_EQ(RenameFilenameTemplate(folder, "A track", "B dash").text(), "Unable to rename Template!");
    EXPECT_TRUE(RenameFilenameTemplate(folder, "A track", "D track"));
    EXPECT_EQ(DeleteFilenameTemplate(folder, "A track").text(), "Unable to delete Template!");
    EXPECT_TRUE(DeleteFilenameTemplate(folder, "D track"));
    EXPECT_EQ(ListFilenameTemplates(folder), (QStringList{"B dash", "C same"}));
}

TEST(FilenameTemplates, AnEmptyFileIsAnEmptyFormat)
{
    QTemporaryDir dir;
    QFile empty(dir.path() + "/Empty");
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    // Starts with a text so that the test can tell an empty format that was read from a variable
    // that was not touched.
    QString format = "stale";
    ASSERT_TRUE(ReadFilenameTemplate(dir.path(), "Empty", format));
    EXPECT_EQ(format, QString());
}

// The shipped templates read, and no two of them fit the same sample name (so that automatic
// selection does not have to ask).
TEST(FilenameTemplates, ShippedTemplatesReadAndDoNotOverlap)
{
    const QString folder = QString(ORVANE_SOURCE_DIR) + "/resources/data/Templates/FN2TWiz/";
    const QStringList names = ListFilenameTemplates(folder);
    ASSERT_FALSE(names.isEmpty());
    const QStringList samples = {"07 - Artist - Title", "07. Artist - Title",
                                 "Artist - Album - 07 - Title"};
    for (const QString& sample : samples) {
        // Zero would mean that no template fits the sample, and two or more that the wizard has to
        // ask which one to take.
        int fits = 0;
        for (const QString& name : names) {
            QString format;
            ASSERT_TRUE(ReadFilenameTemplate(folder, name, format));
            FilenameFields fields;
            fits += MatchTemplate(sample, format, fields) ? 1 : 0;
        }
        EXPECT_EQ(fits, 1) << sample.toStdString();
    }
    TRenameTemplate rename;
    ASSERT_TRUE(ReadRenameTemplate(QString(ORVANE_SOURCE_DIR) +
                                       "/resources/data/Templates/Rename/Track - Artist - Title.hrw",
                                   rename));
    EXPECT_EQ(rename.rows.size(), 3);
}

} // namespace
