#include "app/services/local_path.h"
#include "app/services/mp3_options.h"
#include "app/services/tag_commit.h"
#include "app/settings/reg_object.h"
#include "cli_commands.h"
#include "cli_output.h"
#include "tags/id3v2/frames/comment_frame.h"
#include "tags/mp3/mp3_object.h"
#include "tags/tables/genre_object.h"

#include <QRegularExpression>
#include <functional>
#include <unistd.h>

namespace cli {
namespace {

const char* const kUsage =
    "Usage: orvane-cli set [--v23|--v24] [--no-v1] [--no-v2] [--padding N]\n"
    "                      [--replace-broken-tag] FILE...\n"
    "                      [--frame ID=TEXT]... [--remove ID]... [--v1 FIELD=VALUE]...\n"
    "                      [--artist T] [--title T] [--album T] [--year Y] [--track N[/M]]\n"
    "                      [--genre G] [--comment T]\n\n"
    "Changes tags the way the editors do: the new tags go to the tag cache folder and are then\n"
    "written into each file (in place when they fit, else by a safe rewrite with padding).\n"
    "--artist and the other field options set both the ID3v2 frame and the ID3v1 field;\n"
    "--frame sets any text or URL frame; --v1 FIELD is title, artist, album, year, comment,\n"
    "track or genre. --v23/--v24 choose the ID3v2 version written (default: the settings).\n"
    "An ID3v2 tag that cannot be read (a size beyond the end of the file, an unknown version,\n"
    "undefined flags) is not written over unless --replace-broken-tag is given; its contents\n"
    "are then lost and the audio behind it is kept.";

// One change to a loaded file; v1 and v2 say which tags it touches.
struct Edit {
    bool v2 = false;
    bool v1 = false;
    std::function<void(TMP3Object&)> apply;
};

std::string s(const QString& text)
{
    return text.toStdString();
}

bool splitAssignment(const QString& text, QString& key, QString& value)
{
    int eq = text.indexOf('=');
    if (eq <= 0)
        return false;
    key = text.left(eq);
    value = text.mid(eq + 1);
    return true;
}

void setComment(TMP3Object& mp3, const std::string& text)
{
    // Replace the comment without description (the one the lists show); keep the others.
    for (auto* frame : mp3.ID3v2().FramesOf<TCOMMFrame>("COMM"))
        if (frame->Description().empty()) {
            frame->SetText(text);
            frame->SetPresent(!text.empty());
            return;
        }
    if (text.empty())
        return;
    auto& frame = mp3.ID3v2().Append<TCOMMFrame>("COMM");
    frame.SetLanguage("eng");
    frame.SetText(text);
    frame.SetPresent(true);
}

bool v1Edit(const QString& field, const QString& value, Edit& edit, QString& error)
{
    const std::string v = s(value);
    edit.v1 = true;
    if (field == "title")
        edit.apply = [v](TMP3Object& m) { m.SetV1Title(v); };
    else if (field == "artist")
        edit.apply = [v](TMP3Object& m) { m.SetV1Artist(v); };
    else if (field == "album")
        edit.apply = [v](TMP3Object& m) { m.SetV1Album(v); };
    else if (field == "comment")
        edit.apply = [v](TMP3Object& m) { m.SetV1Comment(v); };
    else if (field == "year") {
        bool ok = false;
        const int n = value.toInt(&ok);
        if (!ok && !value.isEmpty()) {
            error = "--v1 year takes a year";
            return false;
        }
        edit.apply = [n](TMP3Object& m) { m.SetV1Year(n); };
    }
    else if (field == "track") {
        bool ok = false;
        int n = value.toInt(&ok);
        if (!ok || n < 0 || n > 255) {
            error = "--v1 track takes a number from 0 to 255";
            return false;
        }
        edit.apply = [n](TMP3Object& m) { m.SetV1Track(static_cast<std::uint8_t>(n)); };
    } else if (field == "genre") {
        std::uint8_t index = TGenreObject().IndexOfName(v);
        if (index == 255 && !value.isEmpty()) {
            error = "--v1 genre: \"" + value + "\" is not in the genre table";
            return false;
        }
        edit.apply = [index](TMP3Object& m) { m.SetV1Genre(index); };
    } else {
        error = "--v1 field must be title, artist, album, year, comment, track or genre";
        return false;
    }
    return true;
}

// Parses the options into edits and file names; false with a message on bad input.
bool parse(QStringList args, std::vector<Edit>& edits, QStringList& files,
           std::optional<bool>& version3, bool& noV1, bool& noV2, int& padding,
           bool& replaceBroken, QString& error)
{
    auto value = [&](int& i) -> std::optional<QString> {
        if (i + 1 >= args.size()) {
            error = args[i] + " needs a value";
            return std::nullopt;
        }
        return args[++i];
    };
    auto both = [&](const char* frame, std::function<void(TMP3Object&, const std::string&)> v1,
                    const QString& text) {
        std::string t = s(text);
        std::string id = frame;
        edits.push_back({true, false, [id, t](TMP3Object& m) { m.SetFrameText(id, t); }});
        edits.push_back({false, true, [v1, t](TMP3Object& m) { v1(m, t); }});
    };
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--v23" || a == "--v24") {
            version3 = a == "--v23";
        } else if (a == "--no-v1") {
            noV1 = true;
        } else if (a == "--no-v2") {
            noV2 = true;
        } else if (a == "--replace-broken-tag") {
            replaceBroken = true;
        } else if (a == "--padding") {
            auto v = value(i);
            bool ok = false;
            if (!v || (padding = v->toInt(&ok), !ok) || padding < 0) {
                error = error.isEmpty() ? "--padding takes a number of bytes" : error;
                return false;
            }
        } else if (a == "--frame") {
            auto v = value(i);
            QString id, text;
            if (!v || !splitAssignment(*v, id, text)) {
                error = error.isEmpty() ? "--frame takes ID=TEXT" : error;
                return false;
            }
            if (!QRegularExpression("^[TW][A-Z0-9]{3}$").match(id).hasMatch() || id == "TXXX" ||
                id == "WXXX") {
                error = "--frame sets text (T...) and URL (W...) frames, not " + id;
                return false;
            }
            edits.push_back({true, false, [id = s(id), t = s(text)](TMP3Object& m) {
                                 m.SetFrameText(id, t);
                             }});
        } else if (a == "--remove") {
            auto v = value(i);
            if (!v)
                return false;
            if (!QRegularExpression("^[A-Z0-9]{4}$").match(*v).hasMatch()) {
                error = "--remove takes a frame id such as TXXX, not " + *v;
                return false;
            }
            edits.push_back({true, false, [id = s(*v)](TMP3Object& m) { m.RemoveFrame(id); }});
        } else if (a == "--v1") {
            auto v = value(i);
            QString field, text;
            Edit edit;
            if (!v || !splitAssignment(*v, field, text)) {
                error = error.isEmpty() ? "--v1 takes FIELD=VALUE" : error;
                return false;
            }
            if (!v1Edit(field, text, edit, error))
                return false;
            edits.push_back(edit);
        } else if (a == "--artist" || a == "--title" || a == "--album") {
            auto v = value(i);
            if (!v)
                return false;
            if (a == "--artist")
                both("TPE1", [](TMP3Object& m, const std::string& t) { m.SetV1Artist(t); }, *v);
            else if (a == "--title")
                both("TIT2", [](TMP3Object& m, const std::string& t) { m.SetV1Title(t); }, *v);
            else
                both("TALB", [](TMP3Object& m, const std::string& t) { m.SetV1Album(t); }, *v);
        } else if (a == "--year") {
            auto v = value(i);
            bool ok = false;
            int year = v ? v->toInt(&ok) : 0;
            if (!ok) {
                error = "--year takes a year";
                return false;
            }
            edits.push_back({true, false, [t = s(*v)](TMP3Object& m) { m.SetRecordingYear(t); }});
            edits.push_back({false, true, [year](TMP3Object& m) { m.SetV1Year(year); }});
        } else if (a == "--track") {
            auto v = value(i);
            auto match = QRegularExpression("^(\\d+)(?:/(\\d+))?$").match(v.value_or(""));
            if (!match.hasMatch()) {
                error = "--track takes N or N/M";
                return false;
            }
            int n = match.captured(1).toInt();
            int total = match.captured(2).toInt();
            edits.push_back({true, false, [n, total](TMP3Object& m) {
                                 m.SetTrackNo(n);
                                 m.SetTrackOf(total);
                             }});
            edits.push_back({false, true, [n](TMP3Object& m) {
                                 m.SetV1Track(static_cast<std::uint8_t>(std::min(n, 255)));
                             }});
        } else if (a == "--genre") {
            auto v = value(i);
            if (!v)
                return false;
            TGenreObject genres;
            std::uint8_t index = genres.IndexOfName(s(*v));
            std::string name = index == 255 ? std::string() : genres.NameOf(index);
            std::string refinement = index == 255 ? s(*v) : std::string();
            edits.push_back({true, false, [name, refinement](TMP3Object& m) {
                                 m.SetGenre(name, refinement);
                             }});
            edits.push_back({false, true, [index](TMP3Object& m) { m.SetV1Genre(index); }});
        } else if (a == "--comment") {
            auto v = value(i);
            if (!v)
                return false;
            std::string t = s(*v);
            edits.push_back({true, false, [t](TMP3Object& m) { setComment(m, t); }});
            edits.push_back({false, true, [t](TMP3Object& m) { m.SetV1Comment(t); }});
        } else if (a.startsWith("--")) {
            error = "unknown option " + a;
            return false;
        } else {
            files.append(a);
        }
    }
    if (files.isEmpty()) {
        error = "set needs at least one file";
        return false;
    }
    return true;
}

} // namespace

int runSet(QStringList args)
{
    if (args.contains("--help") || args.contains("-h")) {
        printLine(kUsage);
        return 0;
    }
    std::vector<Edit> edits;
    QStringList files;
    std::optional<bool> version3;
    bool noV1 = false, noV2 = false, replaceBroken = false;
    const TRegObject settings;
    int padding = settings.GetPadding();
    QString error;
    if (!parse(args, edits, files, version3, noV1, noV2, padding, replaceBroken, error)) {
        printError(error + " (try set --help)");
        return 2;
    }

    TMP3Options options = ReadMP3Options(settings);
    if (version3)
        options.WriteVersion3 = *version3;
    TagCommitOptions commit = ReadTagCommitOptions(settings);
    commit.padding = padding;
    commit.replaceBrokenTag = replaceBroken;
    commit.version = options.WriteVersion3 ? tagcache::WriteVersion::V3
                                           : tagcache::WriteVersion::V4;

    int failures = 0;
    for (const QString& file : files) {
        // Locked from reading the file to the end of the commit: a save of the same file by
        // another run waits, and neither loses the other's change.
        const TagSaveSession session(commit.cacheFolder, file);
        if (!session.locked()) {
            printError(session.error());
            ++failures;
            continue;
        }
        TMP3Object mp3(options);
        Status loaded = mp3.LoadFromFile(LocalPath(file), false);
        if (!loaded) {
            printError(QString::fromStdString(loaded.message()));
            ++failures;
            continue;
        }
        for (const auto& text : mp3.DecodeErrorsToShow())
            printError(file + ": " + QString::fromStdString(text));
        bool writeV2 = false, writeV1 = false;
        for (const Edit& edit : edits) {
            if ((edit.v2 && noV2) || (edit.v1 && noV1))
                continue;
            edit.apply(mp3);
            writeV2 = writeV2 || edit.v2;
            writeV1 = writeV1 || edit.v1;
        }
        if (writeV2)
            mp3.ID3v2().SetPresent(true);
        if (writeV1)
            mp3.ID3v1().SetPresent(true);
        const QString v2Cache = writeV2 ? session.ID3v2CacheFile() : QString();
        const QString v1Cache = writeV1 ? session.ID3v1CacheFile() : QString();
        Status cached = writeV2 ? mp3.SaveID3v2ToFile(LocalPath(v2Cache)) : Status();
        if (cached && writeV1)
            cached = mp3.SaveID3v1ToFile(LocalPath(v1Cache));
        auto removeCaches = [&] {
            for (const QString& cache : {v2Cache, v1Cache})
                if (!cache.isEmpty())
                    ::unlink(LocalPath(cache).c_str());
        };
        if (!cached) {
            printError(QString::fromStdString(cached.message()));
            removeCaches();
            ++failures;
            continue;
        }
        // The command line asks nobody: a file that cannot be written gets the system's reason.
        TagCommitResult result =
            CommitCachedTags(file, v2Cache, v1Cache, commit, [](const QString&) { return true; });
        for (const QString& message : result.messages)
            printError(message + (result.refusedBrokenTag
                                      ? " (--replace-broken-tag replaces it)" : QString()));
        if (result.refusedBrokenTag)
            removeCaches();
        if (!result.ok)
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}

} // namespace cli
