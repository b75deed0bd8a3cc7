/*
 * Writes a playlist from files named on the command line, or prints the files that a playlist
 * names. runPlaylist takes the verb off the arguments and passes the rest to makePlaylist or
 * listPlaylist, whose return value is the exit code. Both check the playlist's name before they
 * touch any file. Wrong usage gives 2, a failure with files gives 1.
 */
#include "base/files/local_file_checks.h"
#include "base/files/local_path.h"
#include "cli_commands.h"
#include "cli_output.h"
#include "player/playlists/playlist_files.h"

#include <cstdio>

namespace cli {
namespace {

const char* const kUsage =
    "Usage: orvane-cli playlist VERB [ARGS]\n\n"
    "  make OUT.m3u|OUT.pls FILE...   write a playlist of the files, in the order given\n"
    "  list PLAYLIST                  print the full paths of the playlist's existing files\n\n"
    "Entries are written relative to the playlist's folder when the file lies on the same file\n"
    "system. Missing files named by a playlist are reported on stderr and left out.";

// Returns the exit code for wrong usage, so that callers can report and leave in one statement.
int usageError(const QString& message)
{
    printError(message + " (try playlist --help)");
    return 2;
}

int makePlaylist(const QStringList& args)
{
    if (args.size() < 2)
        return usageError("make needs a playlist name and at least one file");
    const QString out = args.first();
    if (PlaylistKindOf(out) == PlaylistKind::Unknown)
        return usageError(QString("\"%1\" is not a playlist file name: use .m3u or .pls").arg(out));
    QStringList files;
    // Names are checked and written as the bytes they were given in, UTF-8 or not.
    for (const QString& file : args.mid(1)) {
        // The first name that is not a regular file ends the command. As saving comes after the
        // loop, no playlist is written from a partly valid list.
        if (!IsRegularFile(file)) {
            printError(QString("no such file: %1").arg(file));
            return 1;
        }
        // Order and repeats are kept: a file given twice is passed on twice.
        files << AbsolutePath(file);
    }
    const PlaylistStatus status = SavePlaylist(out, files);
    if (!status.ok) {
        printError(status.error);
        return 1;
    }
    return 0;
}

int listPlaylist(const QStringList& args)
{
    if (args.size() != 1)
        return usageError("list needs exactly one playlist");
    const QString playlist = args.first();
    if (PlaylistKindOf(playlist) == PlaylistKind::Unknown)
        return usageError(
            QString("\"%1\" is not a playlist file name: use .m3u, .m3u8 or .pls").arg(playlist));
    QStringList files;
    QStringList skipped;
    // Splits the entries in two: existing files go to files, the others to skipped. Only a failure
    // to read the playlist itself is an error here.
    const PlaylistStatus status = ReadExistingPlaylistFiles(playlist, files, &skipped);
    if (!status.ok) {
        printError(status.error);
        return 1;
    }
    // The paths as the bytes the file system knows them by, so a script can open them.
    for (const QString& file : files) {
        std::fputs(LocalPath(file).c_str(), stdout);
        std::fputc('\n', stdout);
    }
    // Missing entries are reported after the paths and do not change the exit code, so a list with
    // gaps still ends with 0.
    for (const QString& missing : skipped)
        printError(QString("skipped missing file: %1").arg(missing));
    return 0;
}

} // namespace

int runPlaylist(QStringList args)
{
    if (takeHelp(args, kUsage))
        return 0;
    if (args.isEmpty())
        return usageError("a verb is needed");
    // Removes the verb, so the size checks of both verbs count only their own arguments.
    const QString verb = args.takeFirst();
    if (verb == "make")
        return makePlaylist(args);
    if (verb == "list")
        return listPlaylist(args);
    return usageError("unknown playlist verb '" + verb + "'");
}

} // namespace cli
