#include "player/playlists/playlist_files.h"

#include "base/files/atomic_file_write.h"
#include "base/files/bounded_file_read.h"
#include "base/files/local_file_checks.h"
#include "base/files/local_path.h"
#include "player/playlists/playlist_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

PlaylistStatus failure(const QString& text)
{
    return {false, text};
}

// A playlist is read whole into memory: more than this is no playlist.
constexpr qint64 kMaxPlaylistBytes = 64 * kMegabyte;

// The lines of a playlist. A file that is not UTF-16 or UTF-8 is read as Latin-1 (lists made on
// Windows); its lines keep their raw bytes as well, because on Linux such a line may name a file
// whose name is those very bytes (a name in another code page, which we write as it is).
struct PlaylistLines
{
    QStringList text;
    QList<QByteArray> raw; // empty, or one per line of text
};

QList<QByteArray> splitByteLines(QByteArray bytes)
{
    bytes.replace("\r\n", "\n").replace('\r', '\n');
    return bytes.split('\n');
}

PlaylistStatus readLines(const QString& fileName, PlaylistLines& lines)
{
    const BoundedFileRead read = ReadRegularFile(fileName, kMaxPlaylistBytes);
    if (!read.ok)
        return failure(QString("Cannot read the playlist \"%1\": %2")
                           .arg(QDir::toNativeSeparators(fileName), read.error));
    const QByteArray& bytes = read.bytes;
    QString text;
    // Lists saved as UTF-16 say so by their byte-order mark; the rest are UTF-8 or, failing
    // that, a single-byte code page read as Latin-1.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(QStringDecoder::Utf16);
        text = utf16.decode(bytes);
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8);
        text = utf8.decode(bytes);
        if (utf8.hasError()) {
            text = QString::fromLatin1(bytes);
            lines.raw = splitByteLines(bytes);
        }
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace("\r\n", "\n").replace('\r', '\n');
    lines.text = text.split('\n');
    return {};
}

// The full path an entry names. Where the line also has raw bytes, the Latin-1 reading is kept
// when it names an existing file, else the raw bytes when they do.
QString entryPath(const QString& folder, const QString& entry, const QByteArray* raw)
{
    const QString path = ResolvePlaylistEntry(folder, entry);
    if (!raw || PathExists(path))
        return path;
    const QString byName = ResolvePlaylistEntry(folder, PathFromLocal(raw->toStdString()));
    return PathExists(byName) ? byName : path;
}

QString folderOf(const QString& playlistFile)
{
    return QFileInfo(AbsolutePath(playlistFile)).path();
}

PlaylistStatus writeLines(const QString& fileName, const QStringList& lines)
{
    QByteArray bytes;
    // A name that is not UTF-8 goes into the list as its own bytes, so that it names the file.
    for (const QString& line : lines)
        bytes += QByteArray::fromStdString(LocalPath(line)) + "\r\n";
    const QString error = WriteFileReplacing(fileName, bytes);
    if (!error.isEmpty())
        return failure(QString("Cannot write the playlist \"%1\": %2")
                           .arg(QDir::toNativeSeparators(fileName), error));
    return {};
}

// A playlist holds one entry per line: a name with a line break in it cannot be stored, and
// writing it would leave broken lines that name other files.
PlaylistStatus checkStorableNames(const QString& fileName, const QStringList& files)
{
    for (const QString& file : files)
        if (file.contains('\n') || file.contains('\r'))
            return failure(QString("Cannot write the playlist \"%1\": the file name \"%2\" holds "
                                   "a line break, which a playlist cannot store.")
                               .arg(QDir::toNativeSeparators(fileName), file));
    return {};
}

} // namespace

PlaylistKind PlaylistKindOf(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toUpper();
    if (suffix == "M3U" || suffix == "M3U8")
        return PlaylistKind::M3U;
    if (suffix == "PLS")
        return PlaylistKind::PLS;
    return PlaylistKind::Unknown;
}

PlaylistStatus ReadM3U(const QString& fileName, QStringList& list)
{
    PlaylistLines lines;
    PlaylistStatus status = readLines(fileName, lines);
    if (!status.ok)
        return status;
    const QString folder = folderOf(fileName);
    for (qsizetype i = 0; i < lines.text.size(); ++i) {
        const QString& line = lines.text[i];
        if (!line.isEmpty() && !line.startsWith('#'))
            list << entryPath(folder, line, lines.raw.isEmpty() ? nullptr : &lines.raw[i]);
    }
    return status;
}

PlaylistStatus ReadPLS(const QString& fileName, QStringList& list)
{
    PlaylistLines lines;
    PlaylistStatus status = readLines(fileName, lines);
    if (!status.ok)
        return status;
    const QString folder = folderOf(fileName);
    for (qsizetype i = 0; i < lines.text.size(); ++i) {
        const QString& line = lines.text[i];
        if (!line.startsWith("FILE", Qt::CaseInsensitive))
            continue;
        const qsizetype eq = line.indexOf('=');
        if (eq < 0 || eq + 1 == line.size())
            continue;
        // Latin-1 text has one character per byte: the raw entry starts at the same place.
        const QByteArray raw = lines.raw.isEmpty() ? QByteArray() : lines.raw[i].mid(eq + 1);
        list << entryPath(folder, line.mid(eq + 1), lines.raw.isEmpty() ? nullptr : &raw);
    }
    return status;
}

PlaylistStatus ReadPlaylist(const QString& fileName, QStringList& list)
{
    switch (PlaylistKindOf(fileName)) {
    case PlaylistKind::M3U:
        return ReadM3U(fileName, list);
    case PlaylistKind::PLS:
        return ReadPLS(fileName, list);
    case PlaylistKind::Unknown:
        break;
    }
    return {};
}

PlaylistStatus ReadExistingPlaylistFiles(const QString& fileName, QStringList& files,
                                         QStringList* skipped)
{
    QStringList entries;
    PlaylistStatus status = ReadPlaylist(fileName, entries);
    for (const QString& entry : entries) {
        if (IsRegularFile(entry))
            files << entry;
        else if (skipped)
            *skipped << entry;
    }
    return status;
}

PlaylistStatus SaveM3U(const QString& fileName, const QStringList& files)
{
    if (PlaylistStatus names = checkStorableNames(fileName, files); !names.ok)
        return names;
    QStringList lines;
    for (const QString& file : files) {
        QString entry = PlaylistEntryFor(fileName, file);
        // A line starting with "#" is a comment: a file named so is written as "./#name".
        if (entry.startsWith('#'))
            entry.prepend("./");
        lines << entry;
    }
    return writeLines(fileName, lines);
}

PlaylistStatus SavePLS(const QString& fileName, const QStringList& files)
{
    if (PlaylistStatus names = checkStorableNames(fileName, files); !names.ok)
        return names;
    QStringList lines{"[playlist]"};
    for (qsizetype i = 0; i < files.size(); ++i)
        lines << QString("File%1=%2").arg(i + 1).arg(PlaylistEntryFor(fileName, files[i]));
    lines << QString("NumberOfEntries=%1").arg(files.size()) << "Version=2";
    return writeLines(fileName, lines);
}

PlaylistStatus SavePlaylist(const QString& fileName, const QStringList& files)
{
    switch (PlaylistKindOf(fileName)) {
    case PlaylistKind::M3U:
        return SaveM3U(fileName, files);
    case PlaylistKind::PLS:
        return SavePLS(fileName, files);
    case PlaylistKind::Unknown:
        break;
    }
    return failure(QString("\"%1\" is not a playlist file name: use the extension .m3u or .pls.")
                       .arg(QDir::toNativeSeparators(fileName)));
}
