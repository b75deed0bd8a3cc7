/*
 * Runs the lookup command: it takes the options out of the arguments, builds a table of contents
 * from the remaining files or the CD drive, asks the lookup services and prints the matches. With
 * --apply it goes on to write one match into the files. The steps that can refuse, such as the
 * match number and the track count, come before the first write. Exit code 2 means wrong usage, 1
 * a failure in the work itself, 0 success.
 */
#include "base/settings/mp3_options.h"
#include "base/settings/reg_object.h"
#include "cli_commands.h"
#include "cli_output.h"
#include "console_progress.h"
#include "stored_transforms.h"
#include "wizards/album/album_rows.h"
#include "wizards/album/disc_lookup.h"
#include "wizards/album/disc_toc.h"

#include <QJsonArray>
#include <QJsonObject>
#include <memory>

namespace cli {
namespace {

const char* const kUsage =
    "Usage: orvane-cli lookup [--service cddb|musicbrainz] [--cd [DEVICE]] [--json]\n"
    "                         [--apply N [--transform]] FILE...\n\n"
    "Builds the album's table of contents from the files' play lengths (one file per track, in\n"
    "the order given), prints it with its CDDB and MusicBrainz disc ids and looks it up; when\n"
    "the chosen service finds nothing the other is asked. Prints every match, numbered from 1.\n"
    "  --service NAME   the service asked first (default: the \"Service\" setting)\n"
    "  --cd [DEVICE]    read the TOC from the audio CD in the drive instead of the files\n"
    "  --json           print the TOC and the matches as JSON\n"
    "  --apply N        write match N into the files: artist, title, album, genre, copyright,\n"
    "                   BPM and the media type \"CD\"; other frames and the Lyrics3 block stay\n"
    "  --transform      run the stored word rules and capitalisation over artists and titles\n\n"
    "Settings (group Wizards/CDDB): Service, CDDB Server, CDDB Port, CDDB Path,\n"
    "MusicBrainz Server, Timeout (ms); the CDDB greeting uses Preferences/User EMail.";

// The number is the match's place counted from 1, the same one that --apply takes.
QJsonObject DiscJson(const DiscInfo& disc, int number)
{
    QJsonArray tracks;
    for (int i = 0; i < disc.TrackCount(); ++i)
        tracks.append(QJsonObject{{"track", i + 1},
                                  {"artist", disc.TrackArtist(i)},
                                  {"title", disc.tracks[size_t(i)].title}});
    return QJsonObject{{"match", number},    {"service", disc.service}, {"id", disc.id},
                       {"artist", disc.artist}, {"album", disc.album},  {"year", disc.year},
                       {"genre", disc.genre},  {"tracks", tracks}};
}

} // namespace

int runLookup(QStringList args)
{
    // Known options are taken out one after another, so that what is left in args at the end is
    // the list of files.
    if (takeHelp(args, kUsage))
        return 0;
    const bool json = takeFlag(args, "--json");
    const bool useTransform = takeFlag(args, "--transform");
    const TRegObject settings;
    LookupSettings lookup = LookupSettings::Read(settings);
    if (args.contains("--service")) {
        // The option overrides the stored service for this run only; lower-casing lets "CDDB" pass
        // as well.
        const QString service = takeOption(args, "--service").toLower();
        if (service == "cddb")
            lookup.service = LookupSettings::Service::Cddb;
        else if (service == "musicbrainz")
            lookup.service = LookupSettings::Service::MusicBrainz;
        else {
            printError("--service takes cddb or musicbrainz (try lookup --help)");
            return 2;
        }
    }
    // Zero stands for no --apply, which is why numbers below 1 are refused.
    int apply = 0;
    if (args.contains("--apply")) {
        bool ok = false;
        apply = takeOption(args, "--apply").toInt(&ok);
        if (!ok || apply < 1) {
            printError("--apply takes the number of a match, from 1 (try lookup --help)");
            return 2;
        }
    }
    bool fromCd = false;
    QString device;
    // The device is optional, so it is recognised by its "/dev/" prefix. With "--cd /dev/sr0
    // a.mp3" the flag is removed first, position 0 then holds the device, and a.mp3 stays as a
    // file. With "--cd a.mp3" the device stays empty.
    if (const int at = args.indexOf("--cd"); at >= 0) {
        fromCd = true;
        args.removeAt(at);
        if (at < args.size() && args[at].startsWith("/dev/"))
            device = args.takeAt(at);
    }
    if (!refuseUnknownOptions(args, "lookup"))
        return 2;
    // Reading from the CD needs no files unless a match is to be written into them.
    if (args.isEmpty() && (!fromCd || apply > 0)) {
        printError("lookup needs the album's files, one per track (try lookup --help)");
        return 2;
    }

    DiscToc toc;
    const Result tocResult = fromCd ? TocFromDrive(toc, device) : TocFromFiles(args, toc);
    if (!tocResult.ok()) {
        for (const QString& m : tocResult.messages())
            printError(m);
        return 1;
    }
    const LookupOutcome outcome = LookupWithFallback(toc, lookup);
    // A failed lookup does not return yet: the disc ids and whatever matches came back are still
    // printed below.
    for (const QString& m : outcome.result.messages())
        printError(m);

    if (json) {
        QJsonArray matches;
        for (size_t i = 0; i < outcome.discs.size(); ++i)
            matches.append(DiscJson(outcome.discs[i], int(i) + 1));
        printJson(QJsonObject{{"toc", toc.Text()},
                              {"cddbDiscId", toc.CddbDiscId()},
                              {"musicBrainzDiscId", toc.MusicBrainzDiscId()},
                              {"matches", matches}});
    } else {
        printLine("TOC: " + toc.Text());
        printLine("CDDB disc id: " + toc.CddbDiscId());
        printLine("MusicBrainz disc id: " + toc.MusicBrainzDiscId());
        // Said only after a lookup that worked, so that a failure is not reported as an empty
        // answer.
        if (outcome.discs.empty() && outcome.result.ok())
            printLine("No match was found.");
        for (size_t i = 0; i < outcome.discs.size(); ++i) {
            const DiscInfo& disc = outcome.discs[i];
            printLine(QString("%1. %2").arg(i + 1).arg(DiscSummary(disc)));
            // The number is padded to two digits, so track 3 shows as 03. Artist and title go in
            // through a single arg() call, so a "%3" inside the artist's name is not taken for a
            // placeholder.
            for (int t = 0; t < disc.TrackCount(); ++t)
                printLine(QString("    %1 %2 - %3")
                              .arg(t + 1, 2, 10, QChar('0'))
                              .arg(disc.TrackArtist(t), disc.tracks[size_t(t)].title));
        }
    }
    if (!outcome.result.ok())
        return 1;
    if (apply == 0)
        return 0;
    // The upper limit is known only now. With 3 matches, --apply 3 uses index 2 and --apply 4 ends
    // here.
    if (apply > int(outcome.discs.size())) {
        printError(QString("There is no match %1: the lookup found %2.")
                       .arg(apply)
                       .arg(outcome.discs.size()));
        return 1;
    }
    const DiscInfo& disc = outcome.discs[size_t(apply - 1)];
    // With --cd the table comes from the disc, not from the files, so their number has to be
    // compared with the match before anything is written.
    const Result count = CheckTrackCount(int(args.size()), disc);
    if (!count.ok()) {
        for (const QString& m : count.messages())
            printError(m);
        return 1;
    }
    // Stays empty without --transform.
    std::function<QString(const QString&)> transform;
    if (useTransform) {
        // Shared pointers keep the rules alive after this block ends, and copies of the function
        // share them instead of duplicating them.
        auto rules = std::make_shared<WordRules>();
        auto stored = std::make_shared<TextTransformSettings>();
        QString error;
        if (!LoadStoredTransforms(*rules, *stored, error)) {
            printError(error);
            return 1;
        }
        transform = [rules, stored](const QString& text) {
            return ApplyTextTransforms(text, *rules, *stored);
        };
    }
    TagWriteOptions write;
    write.mp3 = ReadMP3Options(settings);
    write.commit = ReadTagCommitOptions(settings);
    ConsoleProgress progress;
    // A file that fails does not hide the results of the others: each result's messages are
    // printed, and one failure among twelve files is enough for exit code 1.
    int failures = 0;
    for (const FileResult& r : WriteAlbumRows(args, RowsFromDisc(disc, transform), disc.album,
                                              write, nullptr, progress)) {
        for (const QString& message : r.result.messages())
            printError(message);
        failures += r.result.ok() ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}

} // namespace cli
