/*
 * Drives TBPMCounter with a clock the tests set by hand, so that tempo and elapsed time come out
 * exact without waiting. Lists of steps are played by perform, which moves the clock and then
 * taps, ticks, stops or clears. The counter measures time by its ticks rather than by its taps, so
 * the order of the two decides each result. The last tests check the text formatting on its own.
 */
#include "tools/bpm_counter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What happens at a moment of the clock: a tap on Beat, a timer tick, Stop or Clear, so many
// times over.
struct Step
{
    // A letter other than these four is passed over by perform without an error.
    char action; // 'b' beat, 't' tick, 's' stop, 'c' clear
    qint64 at;
    // Repeats happen at the same moment: {'b', 24010, 37} is 37 taps with the clock standing
    // still.
    int times = 1;
};

struct CountCase
{
    const char* name;
    std::vector<Step> steps;
    QString tempoText;
    int tempo;
    int beats;
    QString elapsed;
};

// The clock must be the variable the counter's own function reads, and it is set before the action
// so that the counter sees the step's time.
void perform(TBPMCounter& counter, qint64& clock, const std::vector<Step>& steps)
{
    for (const Step& step : steps) {
        clock = step.at;
        for (int i = 0; i < step.times; ++i) {
            switch (step.action) {
            case 'b':
                counter.Beat();
                break;
            case 't':
                counter.Tick();
                break;
            case 's':
                counter.Stop();
                break;
            case 'c':
                counter.Clear();
                break;
            }
        }
    }
}

} // namespace

TEST(BpmCounter, TempoFromTheTapsAndTicks)
{
    // The tempo is the number of taps after the first, times 60000, divided by the milliseconds
    // from the first tap to the last tick. A tap at 0, a tick at 500 and a tap at 510 give 1 *
    // 60000 / 500 = 120; the 510 plays no part. With 37 further taps after a tick at 24000 it is
    // 92.5, which rounds to 92. A second tap with no tick before it is not counted, and a new
    // count shows the old tempo until it has its own. Elapsed seconds are cut, not rounded: 700 ms
    // is 00:00.
    const std::vector<CountCase> runs = {
        {"one beat per half second, after the second tap",
         {{'b', 0}, {'t', 500}, {'b', 510}},
         "120.00",
         120,
         2,
         "00:00"},
        {"one beat per half second, after the third tap",
         {{'b', 0}, {'t', 500}, {'b', 510}, {'t', 1000}, {'b', 1010}},
         "120.00",
         120,
         3,
         "00:01"},
        {"two decimals", {{'b', 0}, {'t', 700}, {'b', 720}}, "85.71", 86, 2, "00:00"},
        {"a half rounds down to even",
         {{'b', 0}, {'t', 24000}, {'b', 24010, 37}},
         "92.50",
         92,
         38,
         "00:24"},
        {"a half rounds up to even",
         {{'b', 0}, {'t', 120000}, {'b', 120010, 187}},
         "93.50",
         94,
         188,
         "02:00"},
        {"a tap before the first tick measures nothing", {{'b', 0}, {'b', 30}}, "", 0, 1, "00:00"},
        {"a new count ignores the last count's ticks",
         {{'b', 0}, {'t', 500}, {'b', 510}, {'s', 600}, {'b', 2000}, {'b', 2010}},
         "120.00",
         120,
         1,
         "00:00"},
        {"ticks after Stop are not counted",
         {{'b', 0}, {'t', 65432}, {'b', 65440}, {'s', 65500}, {'t', 99000}},
         "0.92",
         1,
         2,
         "01:05"},
        {"minutes beyond 99", {{'b', 0}, {'t', 6000000}}, "", 0, 1, "100:00"},
        {"Clear empties everything",
         {{'b', 0}, {'t', 500}, {'b', 510}, {'s', 600}, {'c', 700}},
         "",
         0,
         0,
         "00:00"},
    };
    for (const CountCase& run : runs) {
        qint64 clock = 0;
        TBPMCounter counter([&clock] { return clock; }, ".");
        perform(counter, clock, run.steps);
        EXPECT_EQ(counter.TempoText(), run.tempoText) << run.name;
        EXPECT_EQ(counter.Tempo(), run.tempo) << run.name;
        EXPECT_EQ(counter.Beats(), run.beats) << run.name;
        EXPECT_EQ(counter.ElapsedText(), run.elapsed) << run.name;
    }
}

TEST(BpmCounter, CountingStartsWithATapAndEndsWithStop)
{
    qint64 clock = 1000;
    TBPMCounter counter([&clock] { return clock; }, ".");
    EXPECT_FALSE(counter.IsCounting());
    counter.Beat();
    EXPECT_TRUE(counter.IsCounting());
    EXPECT_EQ(counter.Beats(), 1);
    counter.Stop();
    EXPECT_FALSE(counter.IsCounting());
    // The next tap starts a new count from one.
    clock = 5000;
    counter.Beat();
    EXPECT_EQ(counter.Beats(), 1);
}

TEST(BpmCounter, TempoTextUsesTheGivenSeparator)
{
    qint64 clock = 0;
    TBPMCounter counter([&clock] { return clock; }, ",");
    // 60000 / 630 is 95.238, shown with two decimals.
    perform(counter, clock, {{'b', 0}, {'t', 630}, {'b', 640}});
    EXPECT_EQ(counter.TempoText(), "95,24");
    EXPECT_EQ(counter.GetBPMText(), "095,24");
}

TEST(BpmCounter, TempoTextKeepsSixSignificantDigits)
{
    // The number is first rounded to six significant digits and then given two decimals: 12345.678
    // becomes 12345.7 and then 12345.70.
    const std::vector<std::pair<double, QString>> cases = {
        {95.5, "95.50"},         {0.5, "0.50"},           {1200, "1200.00"},
        {12345.678, "12345.70"}, {123456.7, "123457.00"}, {85.714285, "85.71"},
    };
    for (const auto& [tempo, text] : cases)
        EXPECT_EQ(TBPMCounter::FormatTempo(tempo, "."), text) << tempo;
}

TEST(BpmCounter, BpmTextPadsTheWholePartToThreeDigits)
{
    // A longer whole part is not cut, and an empty text gets no zeros, just the separator.
    const std::vector<std::tuple<QString, QString, QString>> cases = {
        {"95.50", ".", "095.50"},    {"5.00", ".", "005.00"},  {"120.00", ".", "120.00"},
        {"1200.00", ".", "1200.00"}, {"95,50", ",", "095,50"}, {"", ".", "."},
        {"95", ".", "095."},
    };
    for (const auto& [tempoText, separator, bpm] : cases)
        EXPECT_EQ(TBPMCounter::BPMText(tempoText, separator), bpm) << tempoText.toStdString();
}
