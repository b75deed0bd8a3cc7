#pragma once

#include "app/preferences/ui/preferences_dialogs.h"

class TRegObject;
class TdmOrvane;
class TfrmMain;
class TfrmPreferences;

// "Preferences...": shows the dialog modally over the main window; on OK writes the settings
// and brings the main window and its open child windows up to date. True when confirmed.
bool ShowPreferences(TfrmMain& main, TRegObject& settings, TdmOrvane* catalogue,
                     PreferencesDialogs dialogs = PreferencesDialogs::Standard());

// What OK confirms: the dialog's settings into the store, then the main window's time mode
// and background, then every open file list, catalogue window and search result window.
void ApplyPreferences(TfrmMain& main, TRegObject& settings, TfrmPreferences& dialog);
