/*
 * Reads the tags and stream data of MP3 files and prints them as text or as one JSON array. The
 * walk is taken in windows of files: for each window interrupted saves are settled first, then
 * worker threads turn files into FileReports while the main thread writes these in walk order. An
 * atomic counter hands out the files, and one mutex guards the reports, their ready marks and the
 * index the writer waits for. Walk errors and failed files set the exit status but do not stop the
 * run.
 */
#include "base/files/local_path.h"
#include "base/settings/mp3_options.h"
#include "tagging/tag_commit.h"
#include "base/settings/reg_object.h"
#include "cli_commands.h"
#include "cli_output.h"
#include "file_walk.h"
#include "info_json.h"
#include "tags/mp3/mp3_object.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace cli {
namespace {

const char* const kUsage = "Usage: orvane-cli info [--json] [-r] PATH...\n\n"
                           "Shows the tags and stream facts of MP3 files; folders need -r and are\n"
                           "walked for *.mp3 in any letter case.";

// One line's worth of a frame as the JSON form describes it.
QString frameValueText(const QJsonObject& f)
{
    const auto text = [&](const char* key) { return f[key].toString(); };
    // The keys present choose the form and the first match wins: a frame with "mime" shows its
    // type and size even if it also has a description.
    if (f.contains("mime"))
        return QString("%1, %2 bytes").arg(text("mime")).arg(f["size"].toInteger());
    if (f.contains("rating"))
        return QString("%1, rating %2").arg(text("email")).arg(f["rating"].toInt());
    if (f.contains("counter"))
        return QString::number(f["counter"].toInteger());
    if (f.contains("owner")) {
        const QJsonObject o = f["owner"].toObject();
        return QString("%1, %2, %3").arg(o["price"].toString(), o["date"].toString(),
                                         o["seller"].toString());
    }
    if (f.contains("commercial")) {
        const QJsonObject c = f["commercial"].toObject();
        return QString("%1, until %2, %3").arg(c["price"].toString(), c["valid_until"].toString(),
                                               c["seller"].toString());
    }
    // Text is preferred to a url, and a description goes in front: "note" with the text "abc"
    // gives "[note] abc". The size is shown only when all of these left the line empty.
    QString value = f.contains("text") ? text("text") : f.contains("url") ? text("url") : QString();
    if (!text("description").isEmpty())
        value = "[" + text("description") + "] " + value;
    if (value.isEmpty() && f.contains("size"))
        value = QString("%1 bytes").arg(f["size"].toInteger());
    return value;
}

void printText(QString& out, const QString& file, const TMP3Object& mp3)
{
    auto q = [](const std::string& s) { return QString::fromStdString(s); };
    // Hides the function of the same name on purpose: this code runs on a worker thread, so its
    // lines are collected in out and must not reach standard output before the file's turn.
    auto printLine = [&out](const QString& line) { out += line + '\n'; };
    printLine(file);
    printLine("  Tags: " + q(mp3.TagsText()));
    const std::pair<const char*, std::string> values[] = {
        {"Artist", mp3.GetArtist()}, {"Title", mp3.GetTitle()}, {"Album", mp3.GetAlbum()},
        {"Year", mp3.GetYear()},     {"Track", mp3.GetTrack()}, {"Genre", mp3.GetGenre()},
        {"Comment", mp3.GetComment()}};
    for (const auto& [label, value] : values)
        if (!value.empty())
            printLine(QString("  %1: %2").arg(label, q(value)));
    const TMPEGObject& m = mp3.MPEG();
    // Each arg call fills the lowest markers still open, so the calls must follow the numbering:
    // version and layer take %1 and %2, the frame count takes %8.
    printLine(QString("  %1 %2, %3 kbit/s, %4 Hz, %5, %6, %7 (%8 frames)")
                  .arg(q(m.Version()), q(m.Layer()))
                  .arg(m.Bitrate())
                  .arg(m.SampleRate())
                  .arg(q(m.Mode()), q(mp3.EncodingShort()), q(m.Length()))
                  .arg(m.FrameCount()));
    if (mp3.HasID3v2()) {
        printLine("  " + q(mp3.ID3v2VersionText()) + QString(", %1 bytes").arg(mp3.AudioStart()));
        QJsonObject json = InfoJson(file, mp3);
        for (const auto& frame : json["id3v2"].toObject()["frames"].toArray()) {
            const QJsonObject f = frame.toObject();
            // A line feed inside a value is shown as a backslash and an n, so it does not split
            // the frame's line.
            printLine("    " + f["id"].toString() + ": " + frameValueText(f).replace('\n', "\\n"));
        }
    }
    if (mp3.HasID3v1())
        printLine("  ID3v1: " + q(mp3.GetV1Artist()) + " - " + q(mp3.GetV1Title()));
    if (mp3.HasLyrics3())
        printLine(QString("  Lyrics3: %1 bytes").arg(mp3.Lyrics3().Size()));
    for (const auto& error : mp3.DecodeErrors())
        printLine("  Decode error: " + q(error).replace('\r', ' ').replace('\n', ' '));
}

} // namespace

namespace {

// What one file prints: its JSON object or its text, and whether it failed.
struct FileReport {
    std::string output;
    bool failed = false;
};

// Called from several workers at once: it builds its own TMP3Object, only reads the shared
// options, and returns the output instead of printing it.
FileReport reportOf(const QString& file, const TMP3Options& options, bool json)
{
    FileReport report;
    TMP3Object mp3(options);
    const Status loaded = mp3.LoadFromFile(LocalPath(file), false);
    if (!loaded) {
        report.failed = true;
        const QString message = QString::fromStdString(loaded.message());
        // In JSON a failure is an entry of the array like the others. The text form repeats
        // printError's prefix and line break handling, because the message has to wait for its
        // turn.
        if (json)
            AppendErrorJson(report.output, file, message);
        else
            report.output =
                ("orvane-cli: " + QString(message).replace("\r\n", "\n").replace('\r', '\n') +
                 "\n")
                    .toStdString();
        return report;
    }
    if (json) {
        AppendInfoJson(report.output, file, mp3);
    } else {
        QString text;
        printText(text, file, mp3);
        report.output = text.toStdString();
    }
    return report;
}

// Files are read on worker threads a window ahead of the writer, which prints each file's
// report as soon as its turn comes: output order is the order of the walk, and memory holds
// only the window.
constexpr int kWindow = 256;

} // namespace

int runInfo(QStringList args)
{
    if (takeHelp(args, kUsage))
        return 0;
    const bool json = takeFlag(args, "--json");
    const bool recursive = takeFlag(args, "-r");
    if (args.isEmpty()) {
        printError("info needs at least one path (try info --help)");
        return 2;
    }
    const TMP3Options options = ReadMP3Options(TRegObject());
    FileWalk walk(args, recursive);
    QStringList errors;
    bool failed = false;
    bool first = true;
    QSet<QString> recovered;
    // Eight cores give four workers and two give two. The lower bound matters: with no worker the
    // writer would wait forever.
    const int workers = std::max(1, std::min(4, QThread::idealThreadCount()));
    if (json)
        std::fputs("[", stdout);
    for (;;) {
        // The next window of files, in order.
        QStringList files;
        // A window that is not full does not end the run, an empty one does: 300 files make
        // windows of 256, 44 and 0.
        while (files.size() < kWindow) {
            auto next = walk.Next(errors);
            if (!next)
                break;
            files.append(*next);
        }
        for (const QString& error : errors)
            printError(error);
        // Errors are handled before the test for an empty window, so those met after the last file
        // are still printed and counted.
        failed = failed || !errors.isEmpty();
        errors.clear();
        if (files.isEmpty())
            break;
        // A save cut short in a folder is finished or undone before its files are read.
        for (const QString& file : files) {
            // For a bare name lastIndexOf gives -1, so the folder is the empty string and all bare
            // names share one entry.
            const QString folder = file.left(file.lastIndexOf('/') + 1);
            if (!recovered.contains(folder)) {
                recovered.insert(folder);
                for (const QString& problem : RecoverInterruptedSavesBeside(file))
                    printError(problem);
            }
        }
        std::vector<FileReport> reports(static_cast<std::size_t>(files.size()));
        // vector<bool> packs its marks together, so even different marks must not be written by
        // two threads at once; they are touched only under the mutex.
        std::vector<bool> ready(reports.size(), false);
        std::mutex mutex;
        std::condition_variable done;
        std::atomic<std::size_t> nextJob{0};
        std::size_t waitingFor = SIZE_MAX; // the report the writer waits for, under the mutex
        auto work = [&] {
            for (std::size_t i; (i = nextJob++) < reports.size();) {
                // The file is read before the lock is taken, so workers hold the mutex only to
                // hand over a result.
                FileReport report = reportOf(files[static_cast<qsizetype>(i)], options, json);
                std::lock_guard lock(mutex);
                reports[i] = std::move(report);
                ready[i] = true;
                // The writer waits for one index at a time, so finishing another report needs no
                // wake-up.
                if (i == waitingFor)
                    done.notify_one();
            }
        };
        std::vector<std::thread> pool;
        for (int w = 0; w < workers; ++w)
            pool.emplace_back(work);
        for (std::size_t i = 0; i < reports.size(); ++i) {
            std::unique_lock lock(mutex);
            // Set under the same lock that guards the ready marks: a report finished earlier is
            // seen by the predicate at once, and a later one finds its index here and notifies.
            waitingFor = i;
            done.wait(lock, [&] { return ready[i]; });
            // Moved out so that its memory goes once it is printed; the lock is released before
            // the output, so a slow reader of the output does not hold up the workers.
            FileReport report = std::move(reports[i]);
            lock.unlock();
            failed = failed || report.failed;
            if (json) {
                // The comma goes before each entry but the first, and first outlives the window,
                // so entries of different windows are joined correctly too.
                std::fputs(first ? "\n" : ",\n", stdout);
                std::fwrite(report.output.data(), 1, report.output.size(), stdout);
            } else {
                std::fwrite(report.output.data(), 1, report.output.size(),
                            report.failed ? stderr : stdout);
            }
            first = false;
        }
        // The workers refer to this window's local variables, so they must all have ended before
        // the next round replaces these.
        for (auto& t : pool)
            t.join();
    }
    // Without any entry the output is "[]"; otherwise the closing bracket gets a line of its own.
    if (json)
        std::fputs(first ? "]\n" : "\n]\n", stdout);
    return failed ? 1 : 0;
}

} // namespace cli
