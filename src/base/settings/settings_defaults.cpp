/*
 * Builds the folder defaults by joining text, so GetProgramFolder() must already end in a
 * separator: /opt/orvane/ gives /opt/orvane/data/temp/ for DefaultTempFolder().
 */
#include "base/settings/settings_defaults.h"

#include "base/files/program_folder.h"

#include <QDir>

QString DefaultTagCacheFolder()
{
    return GetProgramFolder() + "data/tagcache/";
}

QString DefaultTempFolder()
{
    return GetProgramFolder() + "data/temp/";
}

QString DefaultStartFolder()
{
    return AddTrailingBackslash(QDir::homePath());
}

QString DefaultTemplateFolder(const QString& subfolder)
{
    return AddTrailingBackslash(GetProgramFolder() + "data/Templates/" + subfolder);
}
