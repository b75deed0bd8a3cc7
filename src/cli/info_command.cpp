#include "app/services/local_path.h"
#include "app/services/mp3_options.h"
#include "app/services/tag_commit.h"
#include "app/settings/reg_object.h"
#include "cli_commands.h"
#include "cli_output.h"
#include "info_json.h"
#include "tags/mp3/mp3_object.h"

#include <QJsonArray>
#include <QSet>
#include <algorithm>
#include <filesystem>

namespace cli {
namespace {

const char* const kUsage = "Usage: orvane-cli info [--json] [-r] PATH...\n\n"
                           "Shows the tags and stream facts of MP3 files; folders need -r and are\n"
                           "walked for *.mp3 in any letter case.";

// One line's worth of a frame as the JSON form describes it.
QString frameValueText(const QJsonObject& f)
{
    const auto text = [&](const char* key) { return f[key].toString(); };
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
    QString value = f.contains("text") ? text("text") : f.contains("url") ? text("url") : QString();
    if (!text("description").isEmpty())
        value = "[" + text("description") + "] " + value;
    if (value.isEmpty() && f.contains("size"))
        value = QString("%1 bytes").arg(f["size"].toInteger());
    return value;
}

void printText(const QString& file, const TMP3Object& mp3)
{
    auto q = [](const std::string& s) { return QString::fromStdString(s); };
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

// Expands the paths to files: folders (with recursive) give their "*.mp3" files in name order.
// Names are walked as bytes, so names that are not valid UTF-8 are found too.
QStringList expandPaths(const QStringList& paths, bool recursive, QStringList& errors)
{
    namespace fs = std::filesystem;
    QStringList files;
    for (const QString& path : paths) {
        const fs::path local(LocalPath(path));
        std::error_code error;
        if (!fs::is_directory(local, error)) {
            files.append(path);
            continue;
        }
        if (!recursive) {
            errors.append(path + " is a folder (use -r)");
            continue;
        }
        std::vector<std::string> found;
        fs::recursive_directory_iterator it(local, fs::directory_options::skip_permission_denied,
                                            error);
        for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            std::string name = it->path().native();
            if (name.size() >= 4 && QString::fromLatin1(name.substr(name.size() - 4).c_str())
                                            .compare(".mp3", Qt::CaseInsensitive) == 0 &&
                it->is_regular_file(error))
                found.push_back(std::move(name));
        }
        if (error)
            errors.append(path + ": " + QString::fromStdString(error.message()));
        std::sort(found.begin(), found.end());
        for (const std::string& name : found)
            files.append(PathFromLocal(name));
    }
    return files;
}

int runInfo(QStringList args)
{
    if (takeFlag(args, "--help") || takeFlag(args, "-h")) {
        printLine(kUsage);
        return 0;
    }
    const bool json = takeFlag(args, "--json");
    const bool recursive = takeFlag(args, "-r");
    if (args.isEmpty()) {
        printError("info needs at least one path (try info --help)");
        return 2;
    }
    QStringList errors;
    const QStringList files = expandPaths(args, recursive, errors);
    const TMP3Options options = ReadMP3Options(TRegObject());
    QJsonArray out;
    bool failed = !errors.isEmpty();
    for (const QString& error : errors)
        printError(error);
    QSet<QString> recovered;
    for (const QString& file : files) {
        // A save cut short in this folder is finished or undone before its files are read.
        const QString folder = file.left(file.lastIndexOf('/') + 1);
        if (!recovered.contains(folder)) {
            recovered.insert(folder);
            for (const QString& problem : RecoverInterruptedSavesBeside(file))
                printError(problem);
        }
        TMP3Object mp3(options);
        Status loaded = mp3.LoadFromFile(LocalPath(file), false);
        if (!loaded) {
            failed = true;
            if (json)
                out.append(QJsonObject{{"file", file},
                                       {"error", QString::fromStdString(loaded.message())}});
            else
                printError(QString::fromStdString(loaded.message()));
            continue;
        }
        if (json)
            out.append(InfoJson(file, mp3));
        else
            printText(file, mp3);
    }
    if (json)
        printJson(out);
    return failed ? 1 : 0;
}

} // namespace cli
