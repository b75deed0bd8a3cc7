#pragma once

#include <QString>

// Defaults of the folder settings. Each names a folder below the Orvane home (or the user's home
// folder for the start folder of the file dialogs), with a trailing "/".
QString DefaultTagCacheFolder();
QString DefaultTempFolder();
QString DefaultStartFolder();
// A template folder below data/Templates/ of the Orvane home, e.g. "Rename" or "MakeList/HTML".
QString DefaultTemplateFolder(const QString& subfolder);
