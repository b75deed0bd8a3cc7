/*
 * Lists files by mask and copies, moves, renames, deletes or trashes them. The listings go through
 * the system's directory calls and convert names with LocalPath and PathFromLocal. Copy, move,
 * rename and trash announce the change to the journal before touching the disk and call Finish
 * with the outcome afterwards; permanent deletion does not use the journal.
 */
#include "explorer/explorer_files.h"

#include "base/files/local_path.h"
#include "base/journal/journal_recorder.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <set>
#include <sys/stat.h>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

QString withSlash(const QString& folder)
{
    return folder.endsWith('/') ? folder : folder + '/';
}

// "*.mp3; *.ogg" gives "*.mp3" and "*.ogg". An empty mask gives no patterns, and then no file
// matches.
QStringList masksOf(const QString& mask)
{
    QStringList masks;
    for (const QString& part : mask.split(';', Qt::SkipEmptyParts))
        masks.append(part.trimmed());
    return masks;
}

// The folder's entries as the file system lists them, by their bytes: names that are not
// valid UTF-8 are kept (PathFromLocal) rather than dropped as Qt's listing drops them.
struct Entries {
    QStringList files;   // anything but a folder whose name matches
    QStringList folders; // folders and links to folders
};

// A folder that cannot be opened gives empty lists, not an error.
Entries entriesOf(const QString& folder, const QList<QRegularExpression>& masks)
{
    Entries out;
    const std::string local = LocalPath(withSlash(folder));
    DIR* dir = ::opendir(local.c_str());
    if (!dir)
        return out;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st {};
        // stat follows links, so a link to a folder counts as a folder. When stat fails, as for a
        // dangling link, the entry is treated as a file.
        const bool isFolder = ::stat((local + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        const QString shown = PathFromLocal(name);
        if (isFolder) {
            out.folders.append(shown);
            continue;
        }
        const QString matched = ShownPath(shown); // a pattern cannot match lone surrogates
        for (const QRegularExpression& mask : masks)
            if (mask.match(matched).hasMatch()) {
                out.files.append(shown);
                // Stops at the first match, so a file that fits two masks is listed once.
                break;
            }
    }
    ::closedir(dir);
    return out;
}

// The converted patterns are anchored to the whole name: "*.mp3" matches "A.MP3" but not
// "a.mp3.bak".
QList<QRegularExpression> patternsOf(const QStringList& masks)
{
    QList<QRegularExpression> patterns;
    for (const QString& mask : masks)
        patterns.append(QRegularExpression(QRegularExpression::wildcardToRegularExpression(mask),
                                           QRegularExpression::CaseInsensitiveOption));
    return patterns;
}

void scan(const QString& folder, const QList<QRegularExpression>& masks, QStringList& files,
          std::set<std::string>& walked)
{
    // The resolved path identifies a folder however it was reached, which ends the recursion when
    // links form a loop. Folders that cannot be resolved are skipped. The paths added to files
    // keep the route as walked, not the resolved one.
    char* real = ::realpath(LocalPath(folder).c_str(), nullptr);
    if (!real)
        return;
    const bool seen = !walked.insert(real).second;
    // realpath allocates the buffer; the set already holds its own string.
    std::free(real);
    if (seen)
        return;
    // The listing is complete and the directory closed before going deeper, so nested folders do
    // not pile up open handles.
    const Entries entries = entriesOf(folder, masks);
    for (const QString& name : entries.files)
        files.append(withSlash(folder) + name);
    for (const QString& sub : entries.folders)
        scan(withSlash(withSlash(folder) + sub), masks, files, walked);
}

std::string local(const QString& path)
{
    return LocalPath(path);
}

void clearReadOnly(const QString& fileName)
{
    QFile file(fileName);
    const QFileDevice::Permissions permissions = file.permissions();
    if (!(permissions & QFileDevice::WriteOwner))
        file.setPermissions(permissions | QFileDevice::WriteOwner);
}

// Copies a file to a target that must not exist yet; a copy that fails half way (a full disk)
// is removed again, so no truncated file is left behind under the song's name.
void copyWhole(const fs::path& from, const fs::path& target, std::error_code& error)
{
    fs::copy_file(from, target, fs::copy_options::none, error);
    // EEXIST means the target was there before the copy and belongs to something else, so it must
    // not be removed. The clean-up uses its own error code to keep the copy's error for the
    // caller.
    if (error && error.value() != EEXIST) {
        std::error_code ignored;
        fs::remove(target, ignored);
    }
}

} // namespace

void ScanFolderRecursive(const QString& folder, const QString& mask, QStringList& files)
{
    std::set<std::string> walked;
    scan(withSlash(folder), patternsOf(masksOf(mask)), files, walked);
}

void ListFolderMatching(const QString& folder, const QString& mask, QStringList& files)
{
    for (const QString& name : entriesOf(folder, patternsOf(masksOf(mask))).files)
        files.append(withSlash(folder) + name);
}

// "song.mp3" and ".mp3" both give "mp3"; an answer without a dot is returned as it is.
QString CleanExtensionAnswer(const QString& answer)
{
    const qsizetype dot = answer.indexOf('.');
    return dot < 0 ? answer : answer.mid(dot + 1);
}

// Only the part after the last dot is replaced: "a.b.mp3" with "ogg" gives "a.b.ogg".
QString ReplaceExtension(const QString& name, const QString& extension)
{
    const qsizetype dot = name.lastIndexOf('.');
    return (dot < 0 ? name : name.left(dot)) + '.' + extension;
}

FileOperationResult CopyFileToFolder(const QString& source, const QString& folder)
{
    std::error_code error;
    const fs::path target = fs::path(local(withSlash(folder))) / fs::path(local(source)).filename();
    journal::PendingChange change = journal::RecordCopy(source, PathFromLocal(target.string()));
    copyWhole(local(source), target, error);
    change.Finish(!error);
    return {!error, error.value()};
}

FileOperationResult MoveFileToFolder(const QString& source, const QString& folder)
{
    std::error_code error;
    const fs::path from = local(source);
    const fs::path target = fs::path(local(withSlash(folder))) / from.filename();
    // rename would silently replace an existing target, so this is checked first. Looking at the
    // link itself makes a dangling link count as taken too.
    if (fs::exists(fs::symlink_status(target, error)))
        return {false, EEXIST};
    if (!fs::exists(from, error))
        return {false, ENOENT};
    journal::PendingChange change = journal::RecordMove(source, PathFromLocal(target.string()));
    fs::rename(from, target, error);
    if (error.value() == EXDEV) {
        // Another file system: copy, then remove the original only once the copy is complete.
        error.clear();
        copyWhole(from, target, error);
        // If the original cannot be removed, the copy is taken away again so the file does not end
        // up in both folders, and the error is reported. An original that is already gone gives
        // false without an error and counts as moved.
        if (!error && !fs::remove(from, error) && error) {
            std::error_code ignored;
            fs::remove(target, ignored);
        }
    }
    change.Finish(!error);
    return {!error, error.value()};
}

bool RenameFileInFolder(const QString& fileName, const QString& newName)
{
    // A slash would turn the rename into a move to another folder.
    if (newName.isEmpty() || newName.contains('/'))
        return false;
    const QString target = withSlash(QFileInfo(fileName).path()) + newName;
    // An unchanged name is a success and leaves no journal entry. It has to be tested before the
    // existence check, which would find the file itself and refuse.
    if (target == fileName)
        return true;
    if (QFileInfo::exists(target))
        return false;
    journal::PendingChange change = journal::RecordMove(fileName, target);
    const bool renamed = QFile::rename(fileName, target);
    change.Finish(renamed);
    return renamed;
}

bool DeleteFileFromDisk(const QString& fileName)
{
    if (!QFileInfo::exists(fileName))
        return false;
    clearReadOnly(fileName);
    return QFile::remove(fileName);
}

bool MoveFileToTrash(const QString& fileName)
{
    if (!QFileInfo::exists(fileName))
        return false;
    // Without the data folder the trash would be made in the current folder instead.
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + "/.local/share";
    QDir().mkpath(dataHome);
    clearReadOnly(fileName);
    journal::PendingChange change = journal::RecordTrash(fileName);
    QString inTrash;
    // Qt reports where the file ended up, and Finish passes that path on to the journal.
    const bool trashed = QFile::moveToTrash(fileName, &inTrash);
    change.Finish(trashed, inTrash);
    return trashed;
}
