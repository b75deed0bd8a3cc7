/*
 * Turns the length text of audio files into seconds and picks the rows that fill a target time.
 * ReadPlayTimes loads the files in turn through ReadPlayTime, which hands the length text to
 * ParsePlayTime. MatchToTime then works on those values alone, against a target in seconds such as
 * one from TotalTimeChoiceSeconds, and TotalTimeText words the sum it reached.
 */
#include "tools/match_to_time.h"

#include "base/files/local_path.h"

#include <QRegularExpression>

bool ParsePlayTime(const QString& text, std::int64_t& seconds)
{
    static const QRegularExpression form("^\\s*(\\d{1,12}):(\\d{1,2})\\s*$");
    const auto match = form.match(text);
    if (!match.hasMatch())
        return false;
    // Twelve digits of minutes times 60 stay far below the 64-bit limit. "74:30" gives 4470;
    // seconds above 59 are taken as they stand, so "3:75" gives 255.
    seconds = match.captured(1).toLongLong() * 60 + match.captured(2).toLongLong();
    return true;
}

PlayTime ReadPlayTime(const QString& file, const TMP3Options& options)
{
    PlayTime time;
    TMP3Object mp3(options);
    const Status loaded = mp3.LoadFromFile(LocalPath(file), false);
    if (!loaded) {
        time.error = QString::fromStdString(loaded.message());
        return time;
    }
    const QString length = QString::fromStdString(mp3.LengthValue());
    time.ok = ParsePlayTime(length, time.seconds);
    if (!time.ok)
        time.error = QString("'%1' is not a valid play time (%2)").arg(length, file);
    return time;
}

std::vector<PlayTime> ReadPlayTimes(const QStringList& files, const TMP3Options& options,
                                    BatchProgress& progress)
{
    std::vector<PlayTime> times;
    const int total = static_cast<int>(files.size());
    progress.SetMaximum(total);
    for (int i = 0; i < total; ++i) {
        // A stop drops the times already read, so no partial list reaches the selection.
        if (progress.StopRequested())
            return {};
        progress.StepFile(i + 1, total);
        times.push_back(ReadPlayTime(files[i], options));
    }
    return times;
}

std::int64_t TotalTimeChoiceSeconds(int index)
{
    static const std::int64_t minutes[] = {60, 74, 80, 90, 100};
    // An index outside 0 to 4 gives 0, a target no total can stay below.
    return index >= 0 && index < 5 ? minutes[index] * 60 : 0;
}

MatchToTimeChoice MatchToTime(const std::vector<PlayTime>& times, std::int64_t targetSeconds)
{
    MatchToTimeChoice choice;
    for (const PlayTime& t : times) {
        if (!t.ok) {
            choice.rows.push_back(MatchToTimeChoice::Row::Unchanged);
            choice.errors.append("Match to time error.\r\n\r\nMessage: " + t.error);
            continue;
        }
        // With a target of 4440, the times 4000, 500, 439 and 1 give Selected, Deselected,
        // Selected, Deselected: 4439 fits, 4440 does not.
        if (choice.total + t.seconds < targetSeconds) {
            choice.total += t.seconds;
            choice.rows.push_back(MatchToTimeChoice::Row::Selected);
        } else {
            choice.rows.push_back(MatchToTimeChoice::Row::Deselected);
        }
    }
    return choice;
}

QString TotalTimeText(std::int64_t totalSeconds)
{
    // Width 2 is a minimum: 4439 gives 73:59, 6000 gives 100:00.
    return QString("A total time of %1:%2 was selected.")
        .arg(totalSeconds / 60, 2, 10, QChar('0'))
        .arg(totalSeconds % 60, 2, 10, QChar('0'));
}
