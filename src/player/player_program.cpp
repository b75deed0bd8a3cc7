/*
 * Turns the player setting into a program path or a folder; both functions trim it the same way
 * and then consult the file system.
 */
#include "player/player_program.h"

#include "base/files/program_folder.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString trimmedSetting(const QString& setting)
{
    QString path = setting.trimmed();
    // "/usr/bin/mpv/" loses its slash because it is no folder, while an existing folder keeps its
    // own.
    while (path.size() > 1 && (path.endsWith('/') || path.endsWith('\\')) &&
           !QFileInfo(path).isDir())
        path.chop(1);
    return path;
}

} // namespace

QString PlayerProgramFromSetting(const QString& setting)
{
    const QString path = trimmedSetting(setting);
    if (path.isEmpty() || QFileInfo(path).isDir())
        return QString();
    if (!path.contains('/')) {
        const QString found = QStandardPaths::findExecutable(path);
        // A name not found stays bare; PlayerFolderFromSetting takes the missing "/" to mean that
        // no folder is known.
        return found.isEmpty() ? path : found;
    }
    return path;
}

QString PlayerFolderFromSetting(const QString& setting)
{
    const QString path = trimmedSetting(setting);
    if (path.isEmpty())
        return QString();
    if (QFileInfo(path).isDir())
        return AddTrailingBackslash(QFileInfo(path).absoluteFilePath());
    const QString program = PlayerProgramFromSetting(setting);
    if (!program.contains('/'))
        return QString();
    return AddTrailingBackslash(QFileInfo(program).absolutePath());
}
