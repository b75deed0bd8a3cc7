/*
 * Locates the shipped resources folder and copies the files the home lacks into it, keeping their
 * relative paths. Existing files are skipped, so the copy can be repeated at later starts.
 */
#include "app/startup/shipped_resources.h"

#include "base/files/program_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

QString FindShippedResources(const QString& executableFolder)
{
    const QString exe = AddTrailingBackslash(executableFolder);
    for (const QString& candidate : {exe + "resources", exe + "../share/orvane/resources"}) {
        if (QFileInfo(candidate).isDir())
            return AddTrailingBackslash(QDir::cleanPath(candidate));
    }
    return QString();
}

QStringList InstallShippedResources(const QString& resourcesFolder, const QString& home)
{
    QStringList failures;
    const QDir source(resourcesFolder);
    QDirIterator it(resourcesFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = source.relativeFilePath(path);
        if (relative.startsWith("skin_maker/"))
            continue;
        const QString target = AddTrailingBackslash(home) + relative;
        if (QFileInfo::exists(target))
            continue;
        QDir().mkpath(QFileInfo(target).absolutePath());
        // A failed copy is noted and the loop goes on with the next file. After a successful one,
        // write permission for the owner is added, because the copy takes over the source's
        // permissions and a read-only source would leave the user a file that cannot be edited.
        if (!QFile::copy(path, target))
            failures.append(QString("Could not copy %1 to %2").arg(path, target));
        else
            QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
    }
    return failures;
}
