/*
 * Tests the engine check that runs at start-up by giving TestDatabaseEngines detectors with fixed
 * answers. A DatabaseEngineDetection holds two functions, each returning a version text or
 * nothing, along with the minimum versions, their display texts and a download address. The check
 * looks at ADO first and JET second, and the result carries the outcome, the failure text and the
 * versions. Some tests take the minimums from classicDetection, others from
 * SystemDatabaseEngineDetection, and the last one also uses the real detectors of the machine.
 */
#include "app/startup/database_check.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The lambda copies only the pointer, so the text must outlive the returned function; the string
// literals passed here do. An empty text still means an engine was found, unlike std::nullopt.
std::function<std::optional<QString>()> found(const char* version)
{
    return [version] { return std::optional<QString>(version); };
}

std::optional<QString> missing()
{
    return std::nullopt;
}

// The minimums and texts as the middleware test states them, with a fixed address.
DatabaseEngineDetection classicDetection(std::function<std::optional<QString>()> ado,
                                         std::function<std::optional<QString>()> jet)
{
    // The values are assigned by position: both detectors, ADO minimum and its text, JET minimum
    // and its text, then the address. The numbers are compared, while "2.10x" and "3.50x" only
    // appear in messages.
    return {std::move(ado), std::move(jet),           {2, 10, 0, 0}, "2.10x", {3, 50, 0, 0},
            "3.50x",        "http://example.org/mdac"};
}

const QString kTextA = "Orvane couldn't find any installed instance of ADO.\r\n\r\nIf Orvane "
                       "doesn't start, please download and install MDAC.\r\nMDAC can be "
                       "downloaded from: http://example.org/mdac";
const QString kTextB = "The installed instance of ADO is to old.\r\n\r\nDetected ADO version is: "
                       "2.9\r\n\r\nOrvane needs at least version 2.10x of ADO to run "
                       "correctly.\r\n\r\nPlease download and install MDAC.\r\nMDAC can be "
                       "downloaded from: http://example.org/mdac";
const QString kTextC = "Orvane couldn't find any installed instance of JET.\r\n\r\nIf Orvane "
                       "doesn't start, please download and install MDAC.\r\nMDAC can be "
                       "downloaded from: http://example.org/mdac";
const QString kTextD = "The installed instance of the JET Database Engine is to old.\r\n\r\n"
                       "Detected JET version is: 3.0\r\n\r\nOrvane needs at least version 3.50x "
                       "of JET to run correctly.\r\n\r\nPlease download and install MDAC.\r\n"
                       "MDAC can be downloaded from: http://example.org/mdac";

} // namespace

TEST(DatabaseCheck, ChecksInOrderWithTheirTexts)
{
    struct Case
    {
        const char* name;
        std::function<std::optional<QString>()> ado;
        std::function<std::optional<QString>()> jet;
        bool passed;
        QString text;
    };
    // Parts are compared as whole numbers, so 2.10 meets the minimum and 2.9 does not, although as
    // a decimal 2.9 would be larger. A higher major number decides at once: 3.0 passes despite its
    // minor 0. When both engines fail, the ADO text is the one reported.
    const Case cases[] = {
        {"both recent", found("2.10"), found("3.51"), true, ""},
        {"ado 2.10 with more parts", found("2.10.4202.0"), found("4.0.3714.0"), true, ""},
        {"ado major above 2 passes any minor", found("3.0"), found("3.51"), true, ""},
        {"no ado, no jet: ado first", missing, missing, false, kTextA},
        {"ado too old", found("2.9"), found("3.51"), false, kTextB},
        {"ado 1.5", found("1.5"), found("3.51"), false, kTextB},
        {"ado unreadable version", found(""), found("3.51"), false, kTextB},
        {"no jet", found("2.10"), missing, false, kTextC},
        {"jet too old", found("2.10"), found("3.0"), false, kTextD},
        {"ado too old before jet missing", found("2.9"), missing, false, kTextB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DatabaseTestResult result = TestDatabaseEngines(classicDetection(c.ado, c.jet));
        EXPECT_EQ(result.passed, c.passed);
        QString expected = c.text;
        // The three cases of an old ADO share kTextB, which names 2.9, so the detected version is
        // exchanged here. An unreadable version counts as too old and leaves its place in the
        // message empty.
        if (QString(c.name) == "ado 1.5")
            expected.replace("is: 2.9", "is: 1.5");
        if (QString(c.name) == "ado unreadable version")
            expected.replace("is: 2.9", "is: ");
        EXPECT_EQ(result.failureText, expected);
    }
}

TEST(DatabaseCheck, VersionsAreKeptForTheDataModule)
{
    const auto result = TestDatabaseEngines(classicDetection(found("2.10"), found("4.0.1")));
    ASSERT_TRUE(result.passed);
    // The result keeps the version both as the detected text and split into numbers.
    EXPECT_EQ(result.jetVersion, "4.0.1");
    EXPECT_EQ(result.jet.major, 4);
    EXPECT_EQ(result.adoVersion, "2.10");

    // The check stops at the missing ADO, so the JET version stays UNDEFINED even though its
    // detector would have answered 4.0.
    const auto failed = TestDatabaseEngines(classicDetection(missing, found("4.0")));
    EXPECT_EQ(failed.adoVersion, "UNDEFINED");
    EXPECT_EQ(failed.jetVersion, "UNDEFINED");
}

TEST(DatabaseCheck, SqliteMinimumCountsTheReleaseNumber)
{
    // Keeps the real minimums and replaces only the detectors. ADO gets a version that passes, so
    // the outcome in the loop depends on JET alone.
    DatabaseEngineDetection detection = SystemDatabaseEngineDetection();
    detection.detectAdo = found("6.4.2");
    struct Case
    {
        const char* jet;
        bool passed;
    };
    // The release counts only when major and minor are equal: 3.6.18 fails and 3.6.19 passes.
    // 3.40.1 passes because 40 is above 6, and 3.5.99 fails because 5 is below 6, whatever the
    // release.
    for (const Case& c : {Case{"3.6.18", false}, Case{"3.6.19", true}, Case{"3.40.1", true},
                          Case{"3.5.99", false}, Case{"4.0.0", true}}) {
        detection.detectJet = found(c.jet);
        const auto result = TestDatabaseEngines(detection);
        EXPECT_EQ(result.passed, c.passed) << c.jet;
        if (!c.passed) {
            EXPECT_TRUE(result.failureText.contains("Detected JET version is: " + QString(c.jet) +
                                                    "\r\n\r\nOrvane needs at least version "
                                                    "3.6.19 of JET"))
                << result.failureText.toStdString();
        }
    }
    // JET still reports 4.0.0 from the last round of the loop, so this failure can only come from
    // ADO.
    detection.detectAdo = found("6.3.9");
    EXPECT_FALSE(TestDatabaseEngines(detection).passed);
}

TEST(DatabaseCheck, SplitVersion)
{
    struct Case
    {
        const char* text;
        VersionNumbers start;
        VersionNumbers expected;
    };
    // Parts that are absent stay zero here, and a part that is not a number becomes 0 without
    // stopping the ones after it, so "x.7" gives 0.7. An empty text returns the start value
    // unchanged.
    const Case cases[] = {
        {"2.10.4202.0", {}, {2, 10, 4202, 0}},
        {"3.51", {}, {3, 51, 0, 0}},
        {"5", {}, {5, 0, 0, 0}},
        {"x.7", {}, {0, 7, 0, 0}},
        {"", {1, 2, 3, 4}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        const VersionNumbers v = SplitVersion(c.text, c.start);
        EXPECT_EQ(v.major, c.expected.major) << c.text;
        EXPECT_EQ(v.minor, c.expected.minor) << c.text;
        EXPECT_EQ(v.release, c.expected.release) << c.text;
        EXPECT_EQ(v.build, c.expected.build) << c.text;
    }
}

TEST(DatabaseCheck, ThisMachinesDatabaseLayerPasses)
{
    const auto result = TestDatabaseEngines(SystemDatabaseEngineDetection());
    EXPECT_TRUE(result.passed) << result.failureText.toStdString();
    // The real detection reports the running Qt version as ADO. The JET version must begin with
    // three numbers, the first being 3; more text may follow, as the pattern is anchored only at
    // the start.
    EXPECT_EQ(result.adoVersion, QString(qVersion()));
    EXPECT_TRUE(QRegularExpression(R"(^3\.\d+\.\d+)").match(result.jetVersion).hasMatch())
        << result.jetVersion.toStdString();
    EXPECT_EQ(result.jet.major, 3);
}
