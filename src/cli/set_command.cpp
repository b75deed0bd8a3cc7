/*
 * Changes tags from the command line: parse turns the arguments into one TagEdits and a list of
 * files, and a TagWriter applies the same edits to each of those files. Texts pass through a
 * transform while they are parsed, so runSet has to choose that function before it calls parse.
 * Defaults for padding and version come from the settings and are replaced by options given.
 * Nothing is written until all arguments have been accepted. Wrong arguments give exit code 2;
 * stored rules that cannot be loaded or a failed file give 1.
 */
#include "base/settings/mp3_options.h"
#include "base/settings/reg_object.h"
#include "cli_commands.h"
#include "cli_output.h"
#include "console_progress.h"
#include "stored_transforms.h"
#include "tagging/tag_writer.h"
#include "tags/tables/genre_object.h"

#include <QRegularExpression>
#include <functional>
#include <memory>
#include <optional>

namespace cli {
namespace {

const char* const kUsage =
    "Usage: orvane-cli set [--v23|--v24] [--no-v1] [--no-v2] [--padding N]\n"
    "                      [--replace-broken-tag] FILE...\n"
    "                      [--frame ID=TEXT]... [--remove ID]... [--v1 FIELD=VALUE]...\n"
    "                      [--artist T] [--title T] [--album T] [--year Y] [--track N[/M]]\n"
    "                      [--genre G] [--comment T] [--transform]\n\n"
    "Changes tags the way the editors do: the new tags go to the tag cache folder and are then\n"
    "written into each file (in place when they fit, else by a safe rewrite with padding).\n"
    "--artist and the other field options set both the ID3v2 frame and the ID3v1 field;\n"
    "--frame sets any text or URL frame; --v1 FIELD is title, artist, album, year, comment,\n"
    "track or genre. --v23/--v24 choose the ID3v2 version written (default: the settings).\n"
    "An ID3v2 tag that cannot be read (a size beyond the end of the file, an unknown version,\n"
    "undefined flags) is not written over unless --replace-broken-tag is given; its contents\n"
    "are then lost and the audio behind it is kept.\n"
    "--transform runs the stored word rules and capitalisation (see transform --help) over the\n"
    "texts set: artist, title, album, comment, text frames and ID3v1 texts.";

using Transform = std::function<QString(const QString&)>;

// Splits at the first equals sign, so the value may contain more of them: "TIT2=a=b" gives the key
// TIT2 and the value "a=b". "TIT2=" is valid and gives an empty value.
bool splitAssignment(const QString& text, QString& key, QString& value)
{
    int eq = text.indexOf('=');
    // Covers both a missing sign (-1) and an empty key (0). Key and value are left untouched then.
    if (eq <= 0)
        return false;
    key = text.left(eq);
    value = text.mid(eq + 1);
    return true;
}

// Adds one ID3v1 field to the edits. Texts go through the transform, while year, track and genre
// are turned into numbers. On false, error is set and nothing was added for this field.
bool v1Edit(const QString& field, const QString& value, TagEdits& edits, QString& error,
            const Transform& transform)
{
    using Field = TagEdits::V1Field;
    if (field == "title")
        edits.V1Text(Field::Title, transform(value));
    else if (field == "artist")
        edits.V1Text(Field::Artist, transform(value));
    else if (field == "album")
        edits.V1Text(Field::Album, transform(value));
    else if (field == "comment")
        edits.V1Text(Field::Comment, transform(value));
    else if (field == "year") {
        bool ok = false;
        const int n = value.toInt(&ok);
        // An empty value is let through and passes 0 on as the year, since toInt gives 0 when it
        // fails. "abc" is refused.
        if (!ok && !value.isEmpty()) {
            error = "--v1 year takes a year";
            return false;
        }
        edits.V1Number(Field::Year, n);
    } else if (field == "track") {
        bool ok = false;
        int n = value.toInt(&ok);
        // ID3v1 keeps the track in one byte, hence the upper limit. Unlike the year, an empty
        // value is refused here, because toInt fails on it.
        if (!ok || n < 0 || n > 255) {
            error = "--v1 track takes a number from 0 to 255";
            return false;
        }
        edits.V1Number(Field::Track, n);
    } else if (field == "genre") {
        std::uint8_t index = TGenreObject().IndexOfName(value.toStdString());
        // 255 stands for a name that was not found. With an empty value it is no error and is
        // passed on as the genre number.
        if (index == 255 && !value.isEmpty()) {
            error = "--v1 genre: \"" + value + "\" is not in the genre table";
            return false;
        }
        edits.V1Number(Field::Genre, index);
    } else {
        error = "--v1 field must be title, artist, album, year, comment, track or genre";
        return false;
    }
    return true;
}

// Parses the options into edits and file names; false with a message on bad input.
bool parse(QStringList args, TagEdits& edits, QStringList& files,
           std::optional<bool>& version3, bool& noV1, bool& noV2, int& padding,
           bool& replaceBroken, const Transform& transform, QString& error)
{
    // Fetches the value of the option at i and moves i onto it, so that the main loop does not
    // read the value as an option or file. The next argument is taken as it stands, even when it
    // starts with dashes. At the end of the list it sets error and returns nothing, and i stays.
    auto value = [&](int& i) -> std::optional<QString> {
        if (i + 1 >= args.size()) {
            error = args[i] + " needs a value";
            return std::nullopt;
        }
        return args[++i];
    };
    for (int i = 0; i < args.size(); ++i) {
        // This reference stays on the option while value() moves i forward, so comparing a
        // afterwards still tests the option and not its value.
        const QString& a = args[i];
        if (a == "--v23" || a == "--v24") {
            // When both version options are given, the last one wins. When neither is, version3
            // stays empty and the settings decide.
            version3 = a == "--v23";
        } else if (a == "--no-v1") {
            noV1 = true;
        } else if (a == "--no-v2") {
            noV2 = true;
        } else if (a == "--transform") {
            // Taken before the other options: it applies to texts given before it as well.
        } else if (a == "--replace-broken-tag") {
            replaceBroken = true;
        } else if (a == "--padding") {
            auto v = value(i);
            bool ok = false;
            // The order of the tests matters: v is checked before it is read, and the comma
            // expression stores the number before ok is looked at. "12x" fails on ok, "-1" on the
            // range.
            if (!v || (padding = v->toInt(&ok), !ok) || padding < 0) {
                // Keeps the message that value() left when the value was missing altogether, and
                // uses the general one only for a value that was there but wrong.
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
            // Accepts T or W followed by three capitals or digits, such as TIT2 or WOAR. TXXX and
            // WXXX match that shape but are left out, as those frames carry a description besides
            // their value, which ID=TEXT has no place for.
            if (!QRegularExpression("^[TW][A-Z0-9]{3}$").match(id).hasMatch() || id == "TXXX" ||
                id == "WXXX") {
                error = "--frame sets text (T...) and URL (W...) frames, not " + id;
                return false;
            }
            // Only text frames are transformed; a change of case or words could break a URL.
            edits.Frame(id, id.startsWith('T') ? transform(text) : text);
        } else if (a == "--remove") {
            auto v = value(i);
            if (!v)
                return false;
            // Any four capitals or digits will do here, so frames that --frame cannot set, such as
            // TXXX or APIC, can still be removed.
            if (!QRegularExpression("^[A-Z0-9]{4}$").match(*v).hasMatch()) {
                error = "--remove takes a frame id such as TXXX, not " + *v;
                return false;
            }
            edits.RemoveFrame(*v);
        } else if (a == "--v1") {
            auto v = value(i);
            QString field, text;
            if (!v || !splitAssignment(*v, field, text)) {
                error = error.isEmpty() ? "--v1 takes FIELD=VALUE" : error;
                return false;
            }
            if (!v1Edit(field, text, edits, error, transform))
                return false;
        } else if (a == "--artist" || a == "--title" || a == "--album") {
            auto v = value(i);
            if (!v)
                return false;
            if (a == "--artist")
                edits.Artist(transform(*v));
            else if (a == "--title")
                edits.Title(transform(*v));
            else
                edits.Album(transform(*v));
        } else if (a == "--year") {
            auto v = value(i);
            bool ok = false;
            // A missing value leaves ok false, so it gets the same message as a value that is not
            // a number. The year is then passed on as the text typed.
            if (v)
                v->toInt(&ok);
            if (!ok) {
                error = "--year takes a year";
                return false;
            }
            edits.Year(*v);
        } else if (a == "--track") {
            auto v = value(i);
            auto match = QRegularExpression("^(\\d+)(?:/(\\d+))?$").match(v.value_or(""));
            if (!match.hasMatch()) {
                error = "--track takes N or N/M";
                return false;
            }
            // Without a total the second group is empty and toInt gives 0: "5" becomes Track(5,
            // 0), and "3/12" becomes Track(3, 12).
            edits.Track(match.captured(1).toInt(), match.captured(2).toInt());
        } else if (a == "--genre") {
            auto v = value(i);
            if (!v)
                return false;
            // The genre is passed on as typed, even with --transform.
            edits.Genre(*v);
        } else if (a == "--comment") {
            auto v = value(i);
            if (!v)
                return false;
            edits.Comment(transform(*v));
        } else if (a.startsWith("--")) {
            // Reached only when no branch above knew the option. An argument with a single dash
            // does not match and is taken as a file name.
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
    // Looks through all arguments before anything is loaded or parsed, so help is shown even when
    // other arguments are wrong.
    if (args.contains("--help") || args.contains("-h")) {
        printLine(kUsage);
        return 0;
    }
    TagEdits edits;
    QStringList files;
    std::optional<bool> version3;
    bool noV1 = false, noV2 = false, replaceBroken = false;
    const TRegObject settings;
    // Starts with the value of the settings; parse overwrites it only when --padding is given.
    int padding = settings.GetPadding();
    QString error;
    // Returns texts unchanged, so that parse can call the transform without asking whether
    // --transform was given.
    Transform transform = [](const QString& text) { return text; };
    if (args.contains("--transform")) {
        // Shared pointers, because the function below outlives this block and std::function may
        // copy it; the copies then share one set of rules.
        auto rules = std::make_shared<WordRules>();
        auto stored = std::make_shared<TextTransformSettings>();
        if (!LoadStoredTransforms(*rules, *stored, error)) {
            printError(error);
            return 1;
        }
        transform = [rules, stored](const QString& text) {
            return ApplyTextTransforms(text, *rules, *stored);
        };
    }
    if (!parse(args, edits, files, version3, noV1, noV2, padding, replaceBroken, transform,
               error)) {
        printError(error + " (try set --help)");
        return 2;
    }

    TagWriteOptions options;
    options.mp3 = ReadMP3Options(settings);
    // Must come before the commit version is chosen below, which follows this flag. Otherwise
    // --v23 or --v24 would not reach the commit options.
    if (version3)
        options.mp3.WriteVersion3 = *version3;
    options.commit = ReadTagCommitOptions(settings);
    // Set after the commit options were read as a whole, since that assignment would replace these
    // values again.
    options.commit.padding = padding;
    options.commit.replaceBrokenTag = replaceBroken;
    options.commit.version = options.mp3.WriteVersion3 ? tagcache::WriteVersion::V3
                                                       : tagcache::WriteVersion::V4;
    options.writeID3v1 = !noV1;
    options.writeID3v2 = !noV2;
    // The command line asks nobody: a file that cannot be written gets the system's reason.
    const TagWriter writer(options, nullptr);
    ConsoleProgress progress;
    progress.SetCommand("Writing tags...");
    int failures = 0;
    const auto results = writer.WriteAll(files, edits, progress);
    for (const FileResult& r : results) {
        // The hint is added only for files refused because of a broken tag, the one case where
        // repeating the command with that option helps.
        for (const QString& message : r.result.messages())
            printError(message + (r.refusedBrokenTag ? " (--replace-broken-tag replaces it)"
                                                     : QString()));
        failures += r.result.ok() ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}

} // namespace cli
