#pragma once

#include <QString>

// The Orvane home: $ORVANE_HOME when set, else $XDG_DATA_HOME/orvane/ (normally
// ~/.local/share/orvane/). Always ends in "/". Created when missing.
QString GetProgramFolder();

// The settings file: "orvane.ini" in the Orvane home when $ORVANE_HOME is set, else the per-user
// INI file QSettings uses for the organisation and application "Orvane".
QString GetSettingsFilePath();

// Appends "/" unless the path already ends with one.
QString AddTrailingBackslash(const QString& path);
