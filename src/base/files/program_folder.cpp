/*
 * Works out the program's home folder and settings file from the environment, with fixed
 * fallbacks.
 */
#include "base/files/program_folder.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

QString AddTrailingBackslash(const QString& path)
{
    // An empty path stays empty; a "/" would turn it into the root.
    if (path.isEmpty() || path.endsWith('/'))
        return path;
    return path + '/';
}

QString GetProgramFolder()
{
    QString home = qEnvironmentVariable("ORVANE_HOME");
    if (home.isEmpty()) {
        QString data = qEnvironmentVariable("XDG_DATA_HOME");
        if (data.isEmpty())
            data = QDir::homePath() + "/.local/share";
        home = data + "/orvane";
    }
    home = AddTrailingBackslash(QDir::cleanPath(home));
    QDir().mkpath(home);
    return home;
}

QString GetSettingsFilePath()
{
    // An empty variable counts as unset, as in GetProgramFolder.
    if (qEnvironmentVariableIsSet("ORVANE_HOME") && !qEnvironmentVariable("ORVANE_HOME").isEmpty())
        return GetProgramFolder() + "orvane.ini";
    // Made just to ask QSettings for its file name.
    QSettings probe(QSettings::IniFormat, QSettings::UserScope, "Orvane", "Orvane");
    return probe.fileName();
}
