#pragma once

#include "app/preferences/preference_inputs.h"
#include "app/preferences/ui/preferences_dialogs.h"

#include <QDialog>
#include <functional>
#include <vector>

class ColumnListEditor;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TRegObject;
class TSkinObject;
class TagColourPanel;
class THtmlColorEdit;
class TdmOrvane;

// "Orvane - Preferences": the program-wide settings on six pages. Creating it loads every
// control from the store; OK stores the current view's layout, and the caller then writes the
// rest (ApplyPreferences). Cancel writes nothing more than what the dialog stores at once: the
// layout of a view left for another, the folders chosen for "Temporary files:" and the other
// template folders' start folder, restored defaults and the catalogue's value histories.
// Its members are spread over frm_preferences*.cpp by page.
class TfrmPreferences : public QDialog
{
    Q_OBJECT
public:
    // catalogue may be null or closed: the "Database Content" page is then disabled.
    TfrmPreferences(TRegObject& settings, TdmOrvane* catalogue, const TSkinObject* skin,
                    PreferencesDialogs dialogs = PreferencesDialogs::Standard(),
                    QWidget* parent = nullptr);
    ~TfrmPreferences() override;

    // Opens the help page of a context number (F1 shows the current page's).
    void SetHelpHandler(std::function<void(int context)> help) { m_help = std::move(help); }

    void LoadPreferences();
    void LoadViewLayout(const QString& view);
    void SaveViewLayout(const QString& view);
    // Writes the controls of every page into the store (what OK confirms); the updates of the
    // main window and its child windows are the caller's.
    void WriteSettings();

    bool MP3ELayoutChanged() const { return m_mp3eLayoutChanged; }
    bool DBELayoutChanged() const { return m_dbeLayoutChanged; }
    bool ViewsChanged() const { return m_viewsChanged; }
    QString CurrentView() const { return m_currentView; }
    int HelpContext() const;

    QTabWidget* pages = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnRestoreDefaults = nullptr;

    // General
    QCheckBox* chkOverrideReadonly = nullptr;
    QCheckBox* chkConfirmOnQuit = nullptr;
    QCheckBox* chkWildFileAdd = nullptr;
    QCheckBox* chkShowTips = nullptr;
    QCheckBox* chkSaveOpenWindows = nullptr;
    QCheckBox* chkShowDecodeErrors = nullptr;
    QCheckBox* chkOriginalFilename = nullptr;
    QCheckBox* chkReadFileDate = nullptr;
    QCheckBox* chkShowCDDBHint = nullptr;
    QCheckBox* chkCompatibleMode = nullptr;
    QSpinBox* edtPadding = nullptr;
    QLineEdit* edtEMail = nullptr;
    QLabel* lblIllegalChar = nullptr;
    QLineEdit* edtIllegalChar = nullptr;
    QCheckBox* chkIgnoreIllegalChars = nullptr;
    QRadioButton* rbTimeElapsed = nullptr;
    QRadioButton* rbTimeRemaining = nullptr;
    QComboBox* cmbMP3EDoubleClick = nullptr;
    QComboBox* cmbDBEDoubleClick = nullptr;
    QComboBox* cmbRemovableMedia1 = nullptr;
    QComboBox* cmbRemovableMedia2 = nullptr;

    // VI3 Dadevuza
    QCheckBox* chkReadID3v2 = nullptr;
    QCheckBox* chkReadID3v1 = nullptr;
    QCheckBox* chkReadLyrics = nullptr;
    QCheckBox* chkMP3EGrid = nullptr;
    QCheckBox* chkAdvancedAddDir = nullptr;
    TagColourPanel* mp3eColours = nullptr;
    ColumnListEditor* mp3eColumns = nullptr;

    // Database Explorer
    QCheckBox* chkPreviewPictures = nullptr;
    QCheckBox* chkOptimizeImages = nullptr;
    QCheckBox* chkDBEGrid = nullptr;
    QListWidget* lstViews = nullptr;
    QPushButton* btnViewUp = nullptr;
    QPushButton* btnViewDown = nullptr;
    TagColourPanel* dbeColours = nullptr;
    ColumnListEditor* dbeColumns = nullptr;

    // Background && Skins
    QLabel* lblPicturePath = nullptr;
    QLabel* imgPreview = nullptr;
    QPushButton* btnChangePicture = nullptr;
    QListWidget* lstSkins = nullptr;
    THtmlColorEdit* clrBackground = nullptr;
    QRadioButton* rbTile = nullptr;
    QRadioButton* rbStretch = nullptr;
    QRadioButton* rbCenter = nullptr;
    QRadioButton* rbOff = nullptr;

    // Database Content
    QComboBox* cmbHistoryField = nullptr;
    QListWidget* lstHistory = nullptr;
    QPushButton* btnSelectAll = nullptr;
    QPushButton* btnSelectNone = nullptr;
    QPushButton* btnEditHistory = nullptr;
    QPushButton* btnDeleteHistory = nullptr;
    // Where the catalogue lives (taken at the next start).
    QRadioButton* rbCatalogueFile = nullptr;
    QRadioButton* rbCatalogueServer = nullptr;
    QLineEdit* edtServerHost = nullptr;
    QSpinBox* edtServerPort = nullptr;
    QLineEdit* edtServerDatabase = nullptr;
    QLineEdit* edtServerUser = nullptr;
    QLineEdit* edtServerPassword = nullptr;

    // Paths
    struct PathRow
    {
        QLineEdit* edit = nullptr;
        QPushButton* change = nullptr;
    };
    enum PathIndex {
        RenamePath,
        MakeListPlainPath,
        MakeListHTMLPath,
        DBMakeListPlainPath,
        DBMakeListHTMLPath,
        TempPath,
        WinampPath,
        CachePath,
        PathCount
    };
    PathRow paths[PathCount];

    static constexpr char kWinampNotDefined[] = "<WINAMP PATH NOT DEFINED>";

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeHeader(const TSkinObject* skin);
    QWidget* makeGeneralPage();
    QWidget* makeExplorerPage();
    QWidget* makeDatabaseExplorerPage();
    QWidget* makeBackgroundPage();
    QWidget* makeContentPage();
    QWidget* makePathsPage();

    void loadGeneral();
    void loadRemovableMedia(QComboBox* box, const QString& stored);
    void writeGeneral();
    bool checkIllegalChar();
    void loadViews();
    void viewClicked(int row);
    void viewChanged(int row);
    void moveView(int step);
    void updateViewButtons();
    void loadBackground();
    void changePicture();
    void loadSkins();
    void fillHistory();
    void historyFieldChosen();
    void editHistory();
    void deleteHistory();
    void updateHistoryButtons();
    QWidget* makeCatalogueBox(QWidget* parent);
    void loadCatalogueConnection();
    void writeCatalogueConnection();
    void loadPaths();
    void changePath(int index);
    void restoreDefaults();
    void okClicked();

    TRegObject& m_settings;
    TdmOrvane* m_catalogue;
    PreferencesDialogs m_dialogs;
    std::function<void(int)> m_help;
    bool m_mp3eLayoutChanged = false;
    bool m_dbeLayoutChanged = false;
    bool m_viewsChanged = false;
    bool m_loading = false;
    QString m_currentView = "Normal";
    std::vector<SkinEntry> m_skins;
};
