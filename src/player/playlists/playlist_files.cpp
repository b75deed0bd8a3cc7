#include "player/playlists/playlist_files.h"

#include "player/playlists/playlist_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

PlaylistStatus failure(const QString& text)
{
    return {false, text};
}

PlaylistStatus readLines(const QString& fileName, QStringList& lines)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return failure(QString("Cannot read the playlist \"%1\": %2")
                           .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    const QByteArray bytes = file.readAll();
    QString text;
    // Lists saved as UTF-16 say so by their byte-order mark; the rest are UTF-8 or, failing
    // that, a single-byte code page read as Latin-1.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(QStringDecoder::Utf16);
        text = utf16.decode(bytes);
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8);
        text = utf8.decode(bytes);
        if (utf8.hasError())
            text = QString::fromLatin1(bytes);
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace("\r\n", "\n").replace('\r', '\n');
    lines = text.split('\n');
    return {};
}

QString folderOf(const QString& playlistFile)
{
    return QFileInfo(QFileInfo(playlistFile).absoluteFilePath()).path();
}

PlaylistStatus writeLines(const QString& fileName, const QStringList& lines)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return failure(QString("Cannot write the playlist \"%1\": %2")
                           .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    if (file.write(bytes) != bytes.size() || !file.commit())
        return failure(QString("Cannot write the playlist \"%1\": %2")
                           .arg(QDir::toNativeSeparators(fileName), file.errorString()));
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
    QStringList lines;
    PlaylistStatus status = readLines(fileName, lines);
    if (!status.ok)
        return status;
    const QString folder = folderOf(fileName);
    for (const QString& line : lines)
        if (!line.isEmpty() && !line.startsWith('#'))
            list << ResolvePlaylistEntry(folder, line);
    return status;
}

PlaylistStatus ReadPLS(const QString& fileName, QStringList& list)
{
    QStringList lines;
    PlaylistStatus status = readLines(fileName, lines);
    if (!status.ok)
        return status;
    const QString folder = folderOf(fileName);
    for (const QString& line : lines) {
        if (!line.startsWith("FILE", Qt::CaseInsensitive))
            continue;
        const qsizetype eq = line.indexOf('=');
        if (eq < 0 || eq + 1 == line.size())
            continue;
        list << ResolvePlaylistEntry(folder, line.mid(eq + 1));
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
        if (QFileInfo(entry).isFile())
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
