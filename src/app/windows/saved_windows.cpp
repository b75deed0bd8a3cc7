/*
 * Converts child windows to and from the text of one setting, and keeps the paths of each file
 * list window in a file of its own. The setting holds just the list file's name, so the text and
 * the files belong together and must use the same window index. Reading is tolerant: a bad entry
 * is dropped and the others are kept.
 */
#include "app/windows/saved_windows.h"

#include "base/files/bounded_file_read.h"
#include "base/files/local_path.h"

#include <QDir>
#include <QSaveFile>

namespace {

// A list of some hundred thousand paths fits; anything larger is no list this program wrote.
constexpr qint64 kMaxSavedListBytes = 64 * kMegabyte;

constexpr char kDatabaseExplorerName[] = "DBE";

// Appends count decimal numbers starting at field from. On false, numbers may already hold some of
// them, so callers must not use it then.
bool toNumbers(const QStringList& fields, qsizetype from, qsizetype count, QList<int>& numbers)
{
    if (fields.size() < from + count)
        return false;
    for (qsizetype i = from; i < from + count; ++i) {
        bool ok = false;
        const int value = fields[i].trimmed().toInt(&ok, 10);
        if (!ok)
            return false;
        numbers.append(value);
    }
    return true;
}

// A list file name is a plain file name inside the saved-windows folder.
bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains('/') && !name.contains('\\') && name != "." &&
           name != "..";
}

} // namespace

QString SavedListFileName(int windowIndex)
{
    // Pads to at least two digits: 3 gives "wnd03.m3u", 100 gives "wnd100.m3u".
    return QString("wnd%1.m3u").arg(windowIndex, 2, 10, QChar('0'));
}

QString FormatSavedWindowEntry(int windowIndex, const SavedWindowEntry& e)
{
    if (e.kind == SavedWindowEntry::Kind::DatabaseExplorer)
        return QString("{DBE,%1,%2,%3,%4,%5,%6}")
            .arg(e.width)
            .arg(e.height)
            .arg(e.left)
            .arg(e.top)
            .arg(e.state)
            .arg(e.viewTab);
    return QString("{%1,%2,%3,%4,%5,%6}")
        .arg(SavedListFileName(windowIndex))
        .arg(e.width)
        .arg(e.height)
        .arg(e.left)
        .arg(e.top)
        .arg(e.state);
}

QString FormatSavedWindows(const QList<SavedWindowEntry>& entries)
{
    QString text;
    // The index counts catalogue windows too. With a catalogue window first and a file list
    // second, the list is named wnd01.m3u and there is no wnd00.m3u.
    for (int i = 0; i < entries.size(); ++i)
        text += FormatSavedWindowEntry(i, entries[i]);
    return text;
}

QList<SavedWindowEntry> ParseSavedWindows(const QString& text)
{
    QList<SavedWindowEntry> entries;
    QString rest = text;
    while (rest.startsWith('{')) {
        const qsizetype close = rest.indexOf('}');
        if (close < 0)
            break;
        const QStringList fields = rest.mid(1, close - 1).split(',');
        // Moves past the entry before checking it, so each continue below goes on to the next
        // entry and the loop always ends.
        rest = rest.mid(close + 1);

        SavedWindowEntry entry;
        QList<int> numbers;
        const QString name = fields.value(0).trimmed();
        // For "{wnd00.m3u,800,600,10,20,0}" this yields 800, 600, 10, 20, 0: width, height, left,
        // top, state. Fields beyond those needed are ignored.
        if (!toNumbers(fields, 1, 5, numbers))
            continue;
        if (name == kDatabaseExplorerName) {
            entry.kind = SavedWindowEntry::Kind::DatabaseExplorer;
            QList<int> tab;
            // The tab is optional: if it is missing or not a number, the entry is kept with tab 0.
            if (toNumbers(fields, 6, 1, tab))
                entry.viewTab = tab[0];
        } else {
            if (!isPlainFileName(name))
                continue;
            entry.listFileName = name;
        }
        entry.width = numbers[0];
        entry.height = numbers[1];
        entry.left = numbers[2];
        entry.top = numbers[3];
        entry.state = numbers[4];
        entries.append(entry);
    }
    return entries;
}

int CountSavedWindowEntries(const QString& text)
{
    // Counts skipped and unfinished entries too, so it can exceed the number ParseSavedWindows
    // returns.
    return int(text.count('{'));
}

bool ClearSavedWindowFolder(const QString& folder)
{
    QDir dir(folder);
    if (!dir.exists() && !QDir().mkpath(folder))
        return false;
    // Subfolders are not listed and stay.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(name);
    return true;
}

bool WriteSavedListFile(const QString& path, const QStringList& files)
{
    // QSaveFile replaces the target only in commit, so a failed write leaves an earlier list as it
    // was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Each path as the bytes the file system knows it by, UTF-8 or not.
    QByteArray bytes;
    for (const QString& name : files)
        bytes += QByteArray::fromStdString(LocalPath(name)) + '\n';
    return file.write(bytes) == bytes.size() && file.commit();
}

QStringList ReadSavedListFile(const QString& path, QString* error)
{
    const BoundedFileRead read = ReadRegularFile(path, kMaxSavedListBytes);
    if (!read.ok) {
        // Set only on failure, which lets the caller tell an unreadable file from an empty list.
        if (error)
            *error = QString("Cannot read the window list %1: %2").arg(path, read.error);
        return {};
    }
    QStringList files;
    for (QByteArray line : read.bytes.split('\n')) {
        // Accepts lists with CRLF line ends. Trimming serves just the blank-line test, so spaces
        // at the ends of a path survive.
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            files.append(PathFromLocal(line.toStdString()));
    }
    return files;
}
