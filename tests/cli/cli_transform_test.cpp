/*
 * Checks how orvane-cli changes the case of texts, both through the transform command and through
 * set with --transform. The fixed modes need nothing but their arguments. The stored rules are
 * read from an Orvane home, so those tests first write a settings file and a word rule with
 * storeTransforms and then start the program on the same home.
 */
#include "catalogue/dm_orvane.h"
#include "cli_helpers.h"
#include "support/test_home.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// An Orvane home whose settings hold an action sequence and whose catalogue holds word rules.
void storeTransforms(const QString& home, const QString& actions, const QStringList& originals,
                     const QStringList& replacements)
{
    QFile ini(home + "orvane.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The key is spelled as QSettings writes it in an ini file: a single backslash separates the
    // groups and %20 stands for the space.
    ini.write("[Preferences]\nReplacer\\Capitalizer%20Action=" + actions.toUtf8() + "\n");
    ini.close();
    ASSERT_TRUE(QDir().mkpath(home + "data/Databases"));
    // The catalogue object is local to this function, so it is gone before a test starts the
    // program on the same database.
    TdmOrvane dm;
    ASSERT_TRUE(dm.OpenFile(home + "data/Databases/Orvane.sqlite").ok);
    ASSERT_TRUE(dm.WriteWordRules(originals, replacements).ok);
}

QStringList lines(const QByteArray& out)
{
    // The output ends with a newline, and skipping empty parts keeps that from adding an empty
    // entry.
    return QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(CliTransform, EachModePrintsEachText)
{
    ScopedOrvaneHome home;
    const auto run = [&](const QString& mode) {
        const ProcessResult r = runCli({"transform", mode, "the BEATLES / help", "ärla-öga"},
                                       home.path());
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return lines(r.out);
    };
    // Sentence mode raises the first letter of the text and lowers the rest, while word mode also
    // starts a new word after a space or a hyphen. The second text shows that Ä and Ö are handled
    // as letters.
    EXPECT_EQ(run("--sentence"), QStringList({"The beatles / help", "Ärla-öga"}));
    EXPECT_EQ(run("--words"), QStringList({"The Beatles / Help", "Ärla-Öga"}));
    EXPECT_EQ(run("--upper"), QStringList({"THE BEATLES / HELP", "ÄRLA-ÖGA"}));
    EXPECT_EQ(run("--lower"), QStringList({"the beatles / help", "ärla-öga"}));
}

TEST(CliTransform, RulesRunTheStoredSequenceAndBadInputIsRefused)
{
    ScopedOrvaneHome home;
    // The rule is stored as Dj but the input is dj, so the match has to work across that
    // difference in case.
    storeTransforms(home.path(), "20", {"Dj"}, {"DJ"});
    const ProcessResult r = runCli({"transform", "--rules", "dj shadow"}, home.path());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(lines(r.out), QStringList({"DJ Shadow"}));

    // Two modes, a mode without text and an unknown mode are usage errors and give exit code 2.
    EXPECT_EQ(runCli({"transform", "--upper", "--lower", "x"}, home.path()).exitCode, 2);
    EXPECT_EQ(runCli({"transform", "--upper"}, home.path()).exitCode, 2);
    EXPECT_EQ(runCli({"transform", "--bogus", "x"}, home.path()).exitCode, 2);
    // After a bare -- the next argument is taken as text even though it starts with dashes.
    EXPECT_EQ(lines(runCli({"transform", "--upper", "--", "--x"}, home.path()).out),
              QStringList({"--X"}));
}

TEST(CliTransform, SetTransformChangesTheTextsItSetsAndNothingElse)
{
    ScopedOrvaneHome home;
    storeTransforms(home.path(), "20", {"Dj"}, {"DJ"});
    const QString file = home.path() + "a.mp3";
    ASSERT_TRUE(QFile::copy(ORVANE_TEST_DATA "/mpeg/cbr128_plain.mp3", file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    // The web address contains dj as well, so it would show if the rules were applied to URL
    // frames.
    const ProcessResult set = runCli({"set", file, "--artist", "dj shadow", "--frame",
                                      "WOAR=http://dj.example/", "--genre", "Rock",
                                      "--transform"},
                                     home.path());
    ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
    const QJsonObject o =
        QJsonDocument::fromJson(runCli({"info", "--json", file}, home.path()).out)
            .array()[0]
            .toObject();
    EXPECT_EQ(o["artist"].toString(), "DJ Shadow");
    EXPECT_EQ(o["id3v1"].toObject()["artist"].toString(), "DJ Shadow");
    EXPECT_EQ(o["genre"].toString(), "Rock");
    QString url;
    for (const auto& f : o["id3v2"].toObject()["frames"].toArray())
        if (f.toObject()["id"].toString() == "WOAR")
            url = f.toObject()["url"].toString();
    // The string stays empty when no WOAR frame is found, so a lost frame fails here too.
    EXPECT_EQ(url, "http://dj.example/");
}
