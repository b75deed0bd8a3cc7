#include "explorer/explorer_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

QString withSlash(const QString& folder)
{
    return folder.endsWith('/') ? folder : folder + '/';
}

QStringList masksOf(const QString& mask)
{
    QStringList masks;
    for (const QString& part : mask.split(';', Qt::SkipEmptyParts))
        masks.append(part.trimmed());
    return masks;
}

void scan(const QString& folder, const QStringList& masks, QStringList& files,
          QSet<QString>& walked)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || walked.contains(canonical))
        return;
    walked.insert(canonical);
    QDirIterator matches(folder, masks, QDir::Files | QDir::Hidden | QDir::System);
    while (matches.hasNext())
        files.append(withSlash(folder) + QFileInfo(matches.next()).fileName());
    QDirIterator folders(folder, QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (folders.hasNext())
        scan(withSlash(folders.next()), masks, files, walked);
}

std::string local(const QString& path)
{
    return QFile::encodeName(path).toStdString();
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
    if (error && error.value() != EEXIST) {
        std::error_code ignored;
        fs::remove(target, ignored);
    }
}

} // namespace

void ScanFolderRecursive(const QString& folder, const QString& mask, QStringList& files)
{
    QSet<QString> walked;
    scan(withSlash(folder), masksOf(mask), files, walked);
}

void ListFolderMatching(const QString& folder, const QString& mask, QStringList& files)
{
    QDirIterator matches(folder, masksOf(mask), QDir::Files | QDir::Hidden | QDir::System);
    while (matches.hasNext())
        files.append(withSlash(folder) + QFileInfo(matches.next()).fileName());
}

QString CleanExtensionAnswer(const QString& answer)
{
    const qsizetype dot = answer.indexOf('.');
    return dot < 0 ? answer : answer.mid(dot + 1);
}

QString ReplaceExtension(const QString& name, const QString& extension)
{
    const qsizetype dot = name.lastIndexOf('.');
    return (dot < 0 ? name : name.left(dot)) + '.' + extension;
}

FileOperationResult CopyFileToFolder(const QString& source, const QString& folder)
{
    std::error_code error;
    const fs::path target = fs::path(local(withSlash(folder))) / fs::path(local(source)).filename();
    copyWhole(local(source), target, error);
    return {!error, error.value()};
}

FileOperationResult MoveFileToFolder(const QString& source, const QString& folder)
{
    std::error_code error;
    const fs::path from = local(source);
    const fs::path target = fs::path(local(withSlash(folder))) / from.filename();
    if (fs::exists(fs::symlink_status(target, error)))
        return {false, EEXIST};
    if (!fs::exists(from, error))
        return {false, ENOENT};
    fs::rename(from, target, error);
    if (error.value() == EXDEV) {
        // Another file system: copy, then remove the original only once the copy is complete.
        error.clear();
        copyWhole(from, target, error);
        if (!error && !fs::remove(from, error) && error) {
            std::error_code ignored;
            fs::remove(target, ignored);
        }
    }
    return {!error, error.value()};
}

bool RenameFileInFolder(const QString& fileName, const QString& newName)
{
    if (newName.isEmpty() || newName.contains('/'))
        return false;
    const QString target = withSlash(QFileInfo(fileName).path()) + newName;
    if (target == fileName)
        return true;
    if (QFileInfo::exists(target))
        return false;
    return QFile::rename(fileName, target);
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
    return QFile::moveToTrash(fileName);
}
