#pragma once

#include "base/batch/batch_progress.h"
#include "tags/mp3/mp3_object.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// Match to time: which rows of a list fill a play time such as a recordable CD's. Times are
// whole seconds in 64 bits, so no list is long enough to wrap them.

// The play time of one row's file, or why it has none.
struct PlayTime {
    bool ok = false;
    std::int64_t seconds = 0;
    QString error;
};

// The file read without audio data; its length text "mm:ss" gives minutes x 60 + seconds.
PlayTime ReadPlayTime(const QString& file, const TMP3Options& options);
// "mm:ss" (any number of minutes) as seconds; false when it is no such text.
bool ParsePlayTime(const QString& text, std::int64_t& seconds);

// The play times of the files, in order, with "File %d of %d" per file. Empty when the user
// stopped: nothing is then to be changed.
std::vector<PlayTime> ReadPlayTimes(const QStringList& files, const TMP3Options& options,
                                    BatchProgress& progress);

// The seconds of the choices of the "Total time" group: 60, 74, 80, 90 and 100 minutes.
std::int64_t TotalTimeChoiceSeconds(int index);

struct MatchToTimeChoice {
    enum class Row { Selected, Deselected, Unchanged };
    std::vector<Row> rows;   // one per row; Unchanged for a row whose time could not be read
    std::int64_t total = 0;  // seconds selected
    QStringList errors;      // "Match to time error.\r\n\r\nMessage: %s" per such row
};

// First fit in list order: a row is selected when the total with it stays below the target
// (not equal); a row that does not fit is passed over and later, shorter rows can still fit.
MatchToTimeChoice MatchToTime(const std::vector<PlayTime>& times, std::int64_t targetSeconds);

// "A total time of %.2d:%.2d was selected." with the minutes and seconds of the total.
QString TotalTimeText(std::int64_t totalSeconds);
