#pragma once

#include "base/batch/batch_progress.h"
#include "tools/mpeg_stream_check.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// The command text of the checker's progress; the caller shows it with its own animation.
inline constexpr const char* kCheckingMpegSyncs = "Checking MPEG syncs...";

// The MPEG checker as a batch: every file's frame chain walked in list order, one result per
// file, with "File %d of %d" as it goes. It changes no file, so it
// has no plan to preview. A stop ends it between files; the results then cover the files done.
class MpegChecker
{
public:
    explicit MpegChecker(QStringList files) : m_files(std::move(files)) {}

    std::vector<MpegCheckResult> Perform(BatchProgress& progress) const;

private:
    QStringList m_files;
};

// The report page: a table of file name, status and information per file and the count of
// files checked; lines end with CR LF. Every text is HTML-escaped.
QString MpegCheckReportHtml(const std::vector<MpegCheckResult>& results);

// The results for scripts: an array with one object per file.
QByteArray MpegCheckReportJson(const std::vector<MpegCheckResult>& results);
