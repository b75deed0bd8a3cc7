#pragma once

#include <QString>

// The player program named by the "Winamp Path" setting: trailing separators are dropped unless
// the setting names a folder, and a bare program name ("mpv") is looked up on the PATH. Empty when
// the setting is empty or names a folder.
QString PlayerProgramFromSetting(const QString& setting);

// The folder of the player program ("/" at the end), or the folder the setting names; empty when
// the setting is empty.
QString PlayerFolderFromSetting(const QString& setting);
