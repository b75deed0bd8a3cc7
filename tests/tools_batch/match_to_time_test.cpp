/*
 * Tests the choice of rows that fill a given time, from reading play times to the text of the
 * total. MatchToTime walks the rows once in list order and takes each one that keeps the running
 * total below the target. Unreadable rows keep their state, add nothing to the total and yield an
 * error message. Most cases feed it made-up play times; the last one reads real files through
 * ReadPlayTimes.
 */
#include "batch_fixtures.h"
#include "tools/match_to_time.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace batchfixtures;
using Row = MatchToTimeChoice::Row;

namespace {

// A row whose play time was read: no error text, and zero seconds is still a valid time.
PlayTime t(std::int64_t seconds)
{
    return {true, seconds, {}};
}

PlayTime unreadable()
{
    return {false, 0, "Cannot open file x.mp3: No such file or directory"};
}

TEST(MatchToTimeTest, FirstFitBelowTheTarget)
{
    // In the first case 2400 fits, 2400 + 2400 = 4800 passes 4440 and is skipped, and 2400 + 1800
    // = 4200 fits again, so a row that is too long does not end the search. The comparison is
    // strict, which is why even a row of zero seconds fails against a zero target.
    const struct {
        const char* name;
        std::vector<PlayTime> times;
        std::int64_t target;
        std::vector<Row> rows;
        std::int64_t total;
    } cases[] = {
        {"74 minutes over 40, 40 and 30", {t(2400), t(2400), t(1800)}, 4440,
         {Row::Selected, Row::Deselected, Row::Selected}, 4200},
        {"exactly the target is not below it", {t(3600)}, 3600, {Row::Deselected}, 0},
        {"one second less fits", {t(3599)}, 3600, {Row::Selected}, 3599},
        {"an unreadable row keeps its state", {t(100), unreadable(), t(200)}, 3600,
         {Row::Selected, Row::Unchanged, Row::Selected}, 300},
        {"zero target selects nothing", {t(0), t(10)}, 0, {Row::Deselected, Row::Deselected}, 0},
        {"empty list", {}, 3600, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MatchToTimeChoice choice = MatchToTime(c.times, c.target);
        EXPECT_EQ(choice.rows, c.rows);
        EXPECT_EQ(choice.total, c.total);
    }
}

TEST(MatchToTimeTest, LongListsDoNotWrapTheTotal)
{
    // 10,000 rows of ten minutes: 1,666 hours, far beyond what 16 bits of seconds hold.
    std::vector<PlayTime> times(10000, t(600));
    // The extra second lets row 5000 in: its total of 3,000,000 must be below the target, not
    // equal to it.
    const std::int64_t target = std::int64_t(5000) * 600 + 1;
    const MatchToTimeChoice choice = MatchToTime(times, target);
    EXPECT_EQ(choice.total, std::int64_t(5000) * 600);
    EXPECT_EQ(std::count(choice.rows.begin(), choice.rows.end(), Row::Selected), 5000);
    EXPECT_EQ(choice.rows[4999], Row::Selected);
    EXPECT_EQ(choice.rows[5000], Row::Deselected);
    // Minutes are not carried over into hours.
    EXPECT_EQ(TotalTimeText(choice.total), "A total time of 50000:00 was selected.");
    // Rows after a wrap of 65536 seconds would have been picked again with a 16-bit total.
    std::vector<PlayTime> wrap(20, t(3600));
    // 18 rows make 64800 seconds. The 19th would make 68400, which equals the target and is
    // refused; in 16 bits it would wrap to 2864 and be taken.
    EXPECT_EQ(MatchToTime(wrap, 19 * 3600).total, 18 * 3600);
}

TEST(MatchToTimeTest, ErrorsCarryThePartsText)
{
    // The reader's own error text is kept whole after the fixed opening, so the user learns which
    // file failed and why.
    const MatchToTimeChoice choice = MatchToTime({unreadable()}, 100);
    ASSERT_EQ(choice.errors.size(), 1);
    EXPECT_EQ(choice.errors[0], "Match to time error.\r\n\r\nMessage: Cannot open file x.mp3: No "
                                "such file or directory");
    EXPECT_EQ(TotalTimeText(4200), "A total time of 70:00 was selected.");
    // Minutes and seconds are both padded to two digits.
    EXPECT_EQ(TotalTimeText(65), "A total time of 01:05 was selected.");
}

TEST(MatchToTimeTest, PlayTimeTexts)
{
    const struct {
        const char* text;
        bool ok;
        std::int64_t seconds;
    } cases[] = {{"03:25", true, 205}, {"125:00", true, 7500}, {"00:00", true, 0},
                 {"", false, 0},       {"3:2x", false, 0},     {"-1:00", false, 0}};
    for (const auto& c : cases) {
        // Starts at a value no case expects, so a parser that reports success without storing a
        // result is caught. What it leaves behind on failure is not checked.
        std::int64_t seconds = -1;
        EXPECT_EQ(ParsePlayTime(c.text, seconds), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(seconds, c.seconds) << c.text;
        }
    }
}

TEST(MatchToTimeTest, PlayTimesReadFromFiles)
{
    QTemporaryDir dir;
    const QString forty = dir.path() + "/forty.mp3";
    // 91875 frames of 1152 samples at 44100 Hz are exactly 2400 seconds; the time has to come from
    // the Xing count.
    ASSERT_TRUE(writeFile(forty, framesWithXing(StreamSpec{}, 91875)));
    SilentProgress progress;
    const auto times = ReadPlayTimes({forty, dir.path() + "/missing.mp3"}, {}, progress);
    // A missing file still gets its entry, which keeps the results in step with the list of names.
    ASSERT_EQ(times.size(), 2u);
    EXPECT_TRUE(times[0].ok);
    EXPECT_EQ(times[0].seconds, 2400);
    EXPECT_FALSE(times[1].ok);
    EXPECT_FALSE(times[1].error.isEmpty());
}

} // namespace
