/*
 * Builds the preferences dialog and moves values between its controls and the settings store. The
 * constructor creates the pages and then calls LoadPreferences, which runs again after the
 * defaults are restored. The Database Explorer editors hold one view at a time, and m_currentView
 * has to name that view because okClicked stores their contents under it. WriteSettings covers the
 * other controls and is not called from here. m_loading is set while code fills the controls, so a
 * handler can tell that from a user's change.
 */
#include "app/preferences/ui/frm_preferences.h"

#include "app/background/background_mode.h"
#include "app/preferences/layout_rows.h"
#include "app/preferences/ui/column_list_editor.h"
#include "app/preferences/ui/tag_colour_panel.h"
#include "app/preferences/view_list.h"
#include "base/settings/reg_object.h"
#include "base/settings/settings_groups.h"
#include "base/skin/skin_object.h"

#include "base/ui/components/html_color_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr char kRestoreQuestion[] =
    "Are you sure that you would like to restore the default settings?\r\rAfter you have "
    "restored your settings to the default state you\rwill need to define all template paths "
    "and removable medias again";

// Help contexts of the pages, in page order.
constexpr int kHelpContexts[] = {20000, 20100, 20200, 20300, 20400, 20500};

// Both LoadViewLayout and SaveViewLayout take the group from here, so a view's columns are read
// from the place they were written to.
QString viewGroup(const QString& view)
{
    return settings_groups::kDBEViewPrefix + view;
}

} // namespace

// The pages have to exist before LoadPreferences runs, because it uses their controls without
// checking for null.
TfrmPreferences::TfrmPreferences(TRegObject& settings, TdmOrvane* catalogue,
                                 const TSkinObject* skin, PreferencesDialogs dialogs,
                                 QWidget* parent)
    : QDialog(parent), m_settings(settings), m_catalogue(catalogue), m_dialogs(std::move(dialogs))
{
    setObjectName("frmPreferences");
    setWindowTitle("Orvane - Preferences");

    pages = new QTabWidget(this);
    pages->setObjectName("pgPreferences");
    // The order of the tabs is relied on elsewhere: kHelpContexts is indexed by it, and
    // checkIllegalChar opens the General page as index 0.
    pages->addTab(makeGeneralPage(), "General");
    pages->addTab(makeExplorerPage(), "VI3 Dadevuza");
    pages->addTab(makeDatabaseExplorerPage(), "Database Explorer");
    // A single ampersand would mark a shortcut key in a tab title; the doubled one shows as a
    // plain "&".
    pages->addTab(makeBackgroundPage(), "Background && Skins");
    pages->addTab(makeContentPage(), "Database Content");
    pages->addTab(makePathsPage(), "Paths");

    btnOK = new QPushButton("OK", this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");
    btnRestoreDefaults = new QPushButton("&Restore Defaults", this);
    btnRestoreDefaults->setObjectName("btnRestoreDefaults");
    // Push buttons in a QDialog are auto-default, so a focused one would take the Enter key.
    // Turning that off here and for Cancel leaves Enter with OK.
    btnRestoreDefaults->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, &TfrmPreferences::okClicked);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnRestoreDefaults, &QPushButton::clicked, this, &TfrmPreferences::restoreDefaults);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnRestoreDefaults);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(9, 9, 9, 9);
    body->addWidget(pages, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeHeader(skin));
    layout->addLayout(body, 1);

    LoadPreferences();
}

TfrmPreferences::~TfrmPreferences() = default;

// Without a loaded skin the icon label simply stays empty; the rest of the header does not depend
// on it.
QWidget* TfrmPreferences::makeHeader(const TSkinObject* skin)
{
    auto* header = new QWidget(this);
    header->setObjectName("pnlHeader");
    // A child widget does not paint its own palette background unless this is set, so the white
    // below would not show.
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    header->setPalette(palette);
    auto* title = new QLabel("Preferences", header);
    title->setObjectName("lblHeader");
    QFont font = title->font();
    font.setBold(true);
    // The size follows the font in use: 10 points become 14.
    font.setPointSizeF(font.pointSizeF() * 1.4);
    title->setFont(font);
    auto* icon = new QLabel(header);
    icon->setObjectName("imgHeader");
    if (skin && skin->IsLoaded())
        icon->setPixmap(QPixmap::fromImage(skin->WindowIcon(13)));
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->addWidget(title);
    layout->addStretch();
    layout->addWidget(icon);
    return header;
}

int TfrmPreferences::HelpContext() const
{
    const int page = pages->currentIndex();
    // Page 2, the Database Explorer, gives 20200. An index outside the table, such as the -1 of a
    // tab widget without a current page, gives 20000, the context of the first page.
    return page >= 0 && page < int(std::size(kHelpContexts)) ? kHelpContexts[page] : 20000;
}

void TfrmPreferences::keyPressEvent(QKeyEvent* event)
{
    // Without a help handler F1 goes on to QDialog like every other key, which also keeps Escape
    // and Enter working.
    if (event->key() == Qt::Key_F1 && m_help) {
        m_help(HelpContext());
        return;
    }
    QDialog::keyPressEvent(event);
}

// Overwrites whatever the controls hold and puts the Database Explorer editors back on the
// "Normal" view, so edits not yet stored are lost.
void TfrmPreferences::LoadPreferences()
{
    m_loading = true;
    loadGeneral();

    // The stored number is a sum of bits: 1 for ID3v1, 4 for ID3v2 and 8 for lyrics. A stored 5
    // checks the first two boxes and leaves lyrics unchecked.
    chkReadID3v1->setChecked(m_settings.GetReadTags() & 1);
    chkReadID3v2->setChecked(m_settings.GetReadTags() & 4);
    chkReadLyrics->setChecked(m_settings.GetReadTags() & 8);
    chkMP3EGrid->setChecked(m_settings.GetMP3EShowGrid());
    chkAdvancedAddDir->setChecked(m_settings.GetAddDirAdvanced());
    mp3eColours->SetMethod(m_settings.GetColorMethod());
    // A position in this array is the colour's index in the panel. WriteSettings reads the panel
    // by the same numbers, for example 3 for Color1L, so both places must change together.
    const int mp3eColoursStored[] = {m_settings.GetColorNoTag(), m_settings.GetColor1(),
                                     m_settings.GetColor12(),    m_settings.GetColor1L(),
                                     m_settings.GetColor2(),     m_settings.GetColor2L(),
                                     m_settings.GetColorL(),     m_settings.GetColor12L()};
    for (int i = 0; i < int(std::size(mp3eColoursStored)); ++i)
        mp3eColours->SetColour(i, mp3eColoursStored[i]);
    mp3eColours->SetTextColourValue(m_settings.GetColorTID31());
    mp3eColumns->SetRows(
        ReadLayoutRows(m_settings, settings_groups::kMP3ENormalView, TLvMode::lmMP3E));

    chkPreviewPictures->setChecked(m_settings.GetDBEAutoViewImages());
    chkOptimizeImages->setChecked(m_settings.GetDBEOptimizeImages());
    chkDBEGrid->setChecked(m_settings.GetDBEShowGrid());
    LoadViewLayout("Normal");
    // Must match the layout just loaded, or OK would store these columns and colours under another
    // view's name.
    m_currentView = "Normal";
    loadViews();

    loadBackground();
    loadSkins();
    // The history list depends on the chosen field, so with no field selected there is nothing to
    // fetch and the list is emptied.
    if (cmbHistoryField->currentIndex() >= 0)
        fillHistory();
    else
        lstHistory->clear();
    loadCatalogueConnection();
    loadPaths();
    m_loading = false;
}

void TfrmPreferences::LoadViewLayout(const QString& view)
{
    // LoadPreferences calls this while it is loading itself. Putting the earlier value back,
    // instead of false, keeps the flag set for the rest of that load.
    const bool loading = m_loading;
    m_loading = true;
    dbeColours->SetMethod(m_settings.GetViewColorMethod(view));
    // The panel counts its colours from 0, while the store files them under the tag set value
    // found at that position. SaveViewLayout uses the same mapping.
    for (int i = 0; i < int(settings_groups::kTagSetColorValues.size()); ++i)
        dbeColours->SetColour(
            i, m_settings.GetViewTagColor(view, settings_groups::kTagSetColorValues[i]));
    dbeColumns->SetRows(ReadLayoutRows(m_settings, viewGroup(view), TLvMode::lmDBE));
    dbeColumns->setTitle("Column Settings (" + view + ")");
    dbeColours->SetColouringTitle("Tag Coloring (" + view + ")");
    m_loading = loading;
}

// Stores what the editors show now under the given name, without checking that they belong to that
// view; the caller has to pass the view that is loaded.
void TfrmPreferences::SaveViewLayout(const QString& view)
{
    m_settings.SetViewColorMethod(view, dbeColours->Method());
    for (int i = 0; i < int(settings_groups::kTagSetColorValues.size()); ++i)
        m_settings.SetViewTagColor(view, settings_groups::kTagSetColorValues[i],
                                   dbeColours->Colour(i));
    WriteLayoutRows(m_settings, viewGroup(view), dbeColumns->Rows());
}

// Checks no input itself, and leaves out the Database Explorer view's colours and columns, which
// okClicked has stored by the time the dialog is accepted.
void TfrmPreferences::WriteSettings()
{
    writeGeneral();

    m_settings.SetColorMethod(mp3eColours->Method());
    m_settings.SetAddDirAdvanced(chkAdvancedAddDir->isChecked());
    m_settings.SetColorNoTag(mp3eColours->Colour(0));
    m_settings.SetColor1(mp3eColours->Colour(1));
    m_settings.SetColor12(mp3eColours->Colour(2));
    m_settings.SetColor1L(mp3eColours->Colour(3));
    m_settings.SetColor2(mp3eColours->Colour(4));
    m_settings.SetColor2L(mp3eColours->Colour(5));
    m_settings.SetColorL(mp3eColours->Colour(6));
    m_settings.SetColor12L(mp3eColours->Colour(7));
    m_settings.SetColorTID31(mp3eColours->TextColourValue());
    // Untouched columns are not written again. Restoring the defaults sets the flag too, so the
    // layout is then written even if the user moved nothing.
    if (m_mp3eLayoutChanged)
        WriteLayoutRows(m_settings, settings_groups::kMP3ENormalView, mp3eColumns->Rows());
    // The reverse of the bit tests in LoadPreferences: ID3v1 and lyrics checked give 1 + 8 = 9.
    m_settings.SetReadTags((chkReadID3v1->isChecked() ? 1 : 0) +
                           (chkReadID3v2->isChecked() ? 4 : 0) +
                           (chkReadLyrics->isChecked() ? 8 : 0));
    m_settings.SetMP3EShowGrid(chkMP3EGrid->isChecked());

    // Views are collected from top to bottom, so the order in the list is the order handed on,
    // each with its check mark.
    std::vector<ViewEntry> views;
    for (int i = 0; i < lstViews->count(); ++i)
        views.push_back(
            {lstViews->item(i)->text(), lstViews->item(i)->checkState() == Qt::Checked});
    WriteViewList(m_settings, views);
    m_settings.SetDBEAutoViewImages(chkPreviewPictures->isChecked());
    m_settings.SetDBEOptimizeImages(chkOptimizeImages->isChecked());
    m_settings.SetDBEShowGrid(chkDBEGrid->isChecked());

    m_settings.SetBackgroundPicture(lblPicturePath->text());
    StoreBackgroundColor(m_settings, clrBackground->Color());
    // Anything other than tile, stretch or center counts as 3, which covers rbOff as well as no
    // button being checked.
    const int mode = rbTile->isChecked()      ? 0
                     : rbStretch->isChecked() ? 1
                     : rbCenter->isChecked()  ? 2
                                              : 3;
    m_settings.SetBackgroundMode(mode);

    writeCatalogueConnection();

    m_settings.SetRenameTemplatePath(paths[RenamePath].edit->text());
    m_settings.SetMakelistMP3EPlainTextPath(paths[MakeListPlainPath].edit->text());
    m_settings.SetMakelistMP3EHTMLPath(paths[MakeListHTMLPath].edit->text());
    m_settings.SetMakelistDBEPlainTextPath(paths[DBMakeListPlainPath].edit->text());
    m_settings.SetMakelistDBEHTMLPath(paths[DBMakeListHTMLPath].edit->text());
    m_settings.SetTempFolder(paths[TempPath].edit->text());
    // The placeholder is a text for the user and not a folder; while the box shows it, the stored
    // path is left alone.
    if (paths[WinampPath].edit->text() != kWinampNotDefined)
        m_settings.SetWinampPath(paths[WinampPath].edit->text());
    m_settings.SetCacheDir(paths[CachePath].edit->text());
}

void TfrmPreferences::restoreDefaults()
{
    if (!m_dialogs.ask(this, kRestoreQuestion))
        return;
    m_settings.RestoreDefaults();
    // Any layout or view may differ after the reset, so all three are reported as changed through
    // the accessors, whatever the user edited before.
    m_mp3eLayoutChanged = m_dbeLayoutChanged = m_viewsChanged = true;
    LoadPreferences();
}

void TfrmPreferences::okClicked()
{
    // A replacement character that cannot be used keeps the dialog open on it.
    if (!chkIgnoreIllegalChars->isChecked() && !checkIllegalChar())
        return;
    // Has to come before accept, since it is the last point at which the dialog itself stores the
    // edits of the view on display.
    SaveViewLayout(m_currentView);
    accept();
}
