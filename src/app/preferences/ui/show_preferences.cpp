/*
 * Runs the Preferences dialog and carries a confirmed result into the running program. The
 * settings are written first, and everything after that reads them back from the store, so windows
 * show what was saved. The dialog is also asked which layouts and views changed, to spare
 * catalogue windows a needless refresh. Main window, file lists, catalogue windows and search
 * results are then updated in turn.
 */
#include "app/preferences/ui/show_preferences.h"

#include "app/background/background_mode.h"
#include "app/preferences/ui/frm_preferences.h"
#include "app/ui/background_mdi_area.h"
#include "app/ui/frm_main.h"
#include "base/settings/reg_object.h"
#include "base/settings/settings_groups.h"
#include "catalogue/catalogue_browse.h"
#include "catalogue/ui/frm_database_explorer.h"
#include "catalogue/ui/frm_result_view.h"
#include "explorer/ui/frm_mp3_explorer.h"
#include "explorer/ui/mp3_list_view.h"
#include "player/player_control.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTabBar>

namespace {

// The view's name: the tab's text without " View".
QString viewName(const QString& tab)
{
    // The ending " View" has five characters: "Normal View" gives "Normal". A tab without it keeps
    // its whole text.
    return tab.endsWith(" View") ? tab.left(tab.size() - 5) : tab;
}

// Applies grid, read options and columns to an open file list. The rows are reloaded last, once
// the new options and layout are in place, and painting is held back meanwhile so the list does
// not redraw for each row.
void updateFileList(TfrmMP3Explorer& window, const TRegObject& settings)
{
    TMP3ListView* list = window.mp3listviewMPE;
    list->setShowGrid(settings.GetMP3EShowGrid());
    list->setUpdatesEnabled(false);
    list->ReloadReadOptions();
    list->LoadLayout();
    for (int row = 0; row < list->RowCount(); ++row)
        list->ReloadItem(row);
    list->setUpdatesEnabled(true);
}

// The view tabs again from the stored list of views, keeping the tab shown when it is still
// there. Returns false when it is gone (the caller then shows the first tab).
bool rebuildViewTabs(TfrmZUZavuzuzi& window, const TRegObject& settings)
{
    QTabBar* tabs = window.tabctrlViews;
    // Must be read before the tabs are removed, since it tells which one to select again.
    const QString shown = window.CurrentView();
    QStringList order, visible;
    settings.ReadLayoutList(settings_groups::kDBEViewOrder, order);
    settings.ReadLayoutList(settings_groups::kDBEViewVisible, visible);
    // "Normal View" is put in front whatever the stored lists say, so there is at least one tab
    // and index 0 is valid.
    const QStringList names =
        QStringList{"Normal View"} + cataloguebrowse::ViewTabs(order, visible);
    // Gives -1 when the view shown before has been hidden; the first tab is then selected.
    const int keep = int(names.indexOf(shown));
    {
        // Removing and adding tabs changes the current one again and again. With signals blocked,
        // the window does not switch views at each step, so the caller has to bring the list up to
        // date itself.
        const QSignalBlocker blocker(tabs);
        while (tabs->count() > 0)
            tabs->removeTab(tabs->count() - 1);
        for (const QString& name : names)
            tabs->addTab(name);
        tabs->setCurrentIndex(keep >= 0 ? keep : 0);
        tabs->setMinimumHeight(tabs->sizeHint().height());
    }
    return keep >= 0;
}

void updateCatalogueWindow(TfrmZUZavuzuzi& window, const TRegObject& settings,
                           const TfrmPreferences& dialog)
{
    // Collects every reason to load the columns again: edited columns, a vanished tab or a list
    // still tied to another view's key.
    bool layoutChanged = dialog.DBELayoutChanged();
    if (dialog.ViewsChanged() && !rebuildViewTabs(window, settings))
        layoutChanged = true; // another view is shown now
    const QString view = viewName(window.CurrentView());
    TMP3ListView* list = window.DBEListView;
    const QString key = QString(settings_groups::kDBEViewPrefix) + view;
    // The key names the settings group the list loads its layout from, so it must be right before
    // LoadLayout below.
    if (list->LvRegKey() != key) {
        list->SetLvRegKey(key);
        layoutChanged = true;
    }
    // The result is null for a view that is not a value view, and sorting is then disabled.
    const cataloguebrowse::ValueView* valueView = cataloguebrowse::FindValueView(view);
    window.cmbSort->setEnabled(valueView && valueView->filtered);
    window.lblImgDesc->clear();
    window.pnlDBPic->setVisible(false);
    if (layoutChanged) {
        list->setUpdatesEnabled(false);
        list->LoadLayout();
        list->setUpdatesEnabled(true);
    }
    // Row colours of the view shown, every tag set its own.
    using settings_groups::kTagSetColorValues;
    const TRegObject& store = settings;
    list->SetColorMethod(store.GetViewColorMethod(view));
    // The indexes follow the order of kTagSetColorValues, in which 0 is for no tags and 2 for
    // ID3v1 with ID3v2. The setters must keep to that order, or rows would take another tag set's
    // colour.
    list->SetColorNoTag(store.GetViewTagColor(view, kTagSetColorValues[0]));
    list->SetColor1(store.GetViewTagColor(view, kTagSetColorValues[1]));
    list->SetColor12(store.GetViewTagColor(view, kTagSetColorValues[2]));
    list->SetColor1L(store.GetViewTagColor(view, kTagSetColorValues[3]));
    list->SetColor2(store.GetViewTagColor(view, kTagSetColorValues[4]));
    list->SetColor2L(store.GetViewTagColor(view, kTagSetColorValues[5]));
    list->SetColorL(store.GetViewTagColor(view, kTagSetColorValues[6]));
    list->SetColor12L(store.GetViewTagColor(view, kTagSetColorValues[7]));
    // The contents are fetched again only when columns or views changed; a mere change of colour
    // or grid does not need it.
    if (layoutChanged || dialog.ViewsChanged())
        window.actRefreshExecute();
    list->setShowGrid(settings.GetDBEShowGrid());
}

// Search results have no grid setting of their own and follow the one for the database.
void updateResultWindow(TfrmResultView& window, const TRegObject& settings)
{
    window.lvResult->LoadLayout();
    window.ShowResultsAgain();
    window.lvResult->setShowGrid(settings.GetDBEShowGrid());
}

} // namespace

bool ShowPreferences(TfrmMain& main, TRegObject& settings, TdmOrvane* catalogue,
                     PreferencesDialogs dialogs)
{
    // The dialog lives on the stack until this function returns, so ApplyPreferences can still
    // question it after it has closed.
    TfrmPreferences dialog(settings, catalogue, &main.Skin(), std::move(dialogs), &main);
    dialog.SetHelpHandler([&main](int context) { main.ShowHelpContext(context); });
    // Any result other than OK returns before ApplyPreferences, so the open windows stay as they
    // are.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    ApplyPreferences(main, settings, dialog);
    return true;
}

void ApplyPreferences(TfrmMain& main, TRegObject& settings, TfrmPreferences& dialog)
{
    // Has to be read before WriteSettings replaces it, because the comparison below decides
    // whether the main window must switch its time mode.
    const int timeModeBefore = settings.GetTimeMode();
    dialog.WriteSettings();
    // The main window keeps the time mode it shows and stores it when it closes.
    if (settings.GetTimeMode() != timeModeBefore)
        main.ToggleTimeMode();
    else if (PlayerControl* player = main.Player())
        player->SetTimeMode(timeModeBefore == 1 ? PlayerControl::Remaining
                                                : PlayerControl::Elapsed);

    const BackgroundSettings background = ReadBackgroundSettings(settings);
    // A picture file that has gone missing is not loaded, but colour and draw style are applied
    // all the same.
    if (!background.picture.isEmpty() && QFileInfo(background.picture).isFile())
        main.ClientArea()->LoadPicture(background.picture);
    main.ClientArea()->SetBackgroundColor(background.color);
    main.SetBackgroundMode(int(background.mode));

    // The type of the inner widget decides the update; child windows of other kinds are passed
    // over.
    for (QMdiSubWindow* window : main.ChildWindows()) {
        if (auto* files = qobject_cast<TfrmMP3Explorer*>(window->widget()))
            updateFileList(*files, settings);
        else if (auto* catalogueWindow = qobject_cast<TfrmZUZavuzuzi*>(window->widget()))
            updateCatalogueWindow(*catalogueWindow, settings, dialog);
    }
    // Result windows are looked up among all descendants of the main window, apart from the child
    // windows handled above.
    for (TfrmResultView* results : main.findChildren<TfrmResultView*>())
        updateResultWindow(*results, settings);
}
