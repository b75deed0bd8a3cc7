// The Preferences dialog for window_shot: its first page over a settings file of its own, with
// the header icon of the shipped skin.
#include "app/preferences/ui/frm_preferences.h"
#include "base/settings/reg_object.h"
#include "base/skin/skin_object.h"
#include "window_shot.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

struct PreferencesSample
{
    QTemporaryDir dir;
    TRegObject settings{dir.path() + "/shot.ini"};
    TSkinObject skin;
    PreferencesSample() { skin.LoadSkin(ORVANE_SOURCE_DIR "/resources/data/Skins/default.skn"); }
};

PreferencesSample& sample()
{
    static PreferencesSample* s = new PreferencesSample;
    return *s;
}

std::unique_ptr<QWidget> preferences()
{
    PreferencesSample& s = sample();
    s.settings.SetConfirmOnQuit(true);
    s.settings.SetWildFileAdd(true);
    s.settings.SetEMail("ann@example.org");
    s.settings.SetPadding(4096);
    auto dialog = std::make_unique<TfrmPreferences>(s.settings, nullptr, &s.skin);
    dialog->resize(860, 560);
    return dialog;
}

} // namespace

std::vector<Shot> PreferencesShots()
{
    return {{"preferences", "preferences.png", preferences}};
}
