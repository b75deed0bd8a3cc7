// The "Background && Skins", "Database Content" and "Paths" pages of the Preferences.
#include "app/preferences/ui/frm_preferences.h"

#include "app/background/background_mode.h"
#include "app/preferences/history_edits.h"
#include "base/files/program_folder.h"
#include "base/settings/reg_object.h"
#include "base/ui/components/html_color_edit.h"
#include "catalogue/dm_orvane.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Entries are separated by ";;", and the first one, covering all the listed types, is what the
// dialog starts with.
constexpr char kPictureFilter[] =
    "All (*.png *.gif *.jpg *.jpeg *.bmp);;Portable Network Graphics (*.png);;GIF Image "
    "(*.gif);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Bitmaps (*.bmp)";
constexpr char kDeleteQuestion[] = "Really delete the selected contents from the database?";
// Serves both as the fixed size of the preview label and as the box pictures are scaled into. As
// the aspect ratio is kept, a picture of 800 x 400 becomes 160 x 80.
constexpr QSize kPreviewSize(160, 120);

// Adds the closing slash only when it is missing: "D:/lists" becomes "D:/lists/", while "D:/"
// stays. An empty folder stays empty, since a lone "/" would mean the root.
QString withSlash(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith('/'))
        folder += '/';
    return folder;
}

// The catalogue pointer may be null, so every use of the database on these pages goes through this
// test first.
bool catalogueOpen(TdmOrvane* catalogue)
{
    return catalogue && catalogue->isOpen();
}

} // namespace

// Only builds the widgets; loadBackground and loadSkins put the values in. The widgets belong to
// their Qt parents, and the members merely point to them.
QWidget* TfrmPreferences::makeBackgroundPage()
{
    auto* page = new QWidget(this);
    page->setObjectName("tsBackground");
    auto* pictureBox = new QGroupBox("Background Picture", page);
    lblPicturePath = new QLabel(pictureBox);
    lblPicturePath->setObjectName("lblPicturePath");
    lblPicturePath->setWordWrap(true);
    // Lets the path be marked with the mouse and copied, which a plain label would not allow.
    lblPicturePath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    imgPreview = new QLabel(pictureBox);
    imgPreview->setObjectName("imgPreview");
    imgPreview->setFixedSize(kPreviewSize);
    imgPreview->setFrameShape(QFrame::StyledPanel);
    imgPreview->setAlignment(Qt::AlignCenter);
    btnChangePicture = new QPushButton("Change...", pictureBox);
    btnChangePicture->setObjectName("btnChangePicture");
    btnChangePicture->setAutoDefault(false);
    connect(btnChangePicture, &QPushButton::clicked, this, &TfrmPreferences::changePicture);
    auto* picture = new QGridLayout(pictureBox);
    picture->addWidget(lblPicturePath, 0, 0, 1, 2);
    picture->addWidget(imgPreview, 1, 0);
    picture->addWidget(btnChangePicture, 1, 1, Qt::AlignTop);

    auto* skinBox = new QGroupBox("Skins", page);
    lstSkins = new QListWidget(skinBox);
    lstSkins->setObjectName("lstSkins");
    (new QVBoxLayout(skinBox))->addWidget(lstSkins);

    auto* colourBox = new QGroupBox("Background Color", page);
    clrBackground = new THtmlColorEdit(colourBox);
    clrBackground->setObjectName("clrBackground");
    (new QVBoxLayout(colourBox))->addWidget(clrBackground);

    auto* styleBox = new QGroupBox("Background Draw Style", page);
    auto* drawStyle = new QGroupBox(" Draw style ", styleBox);
    // Radio buttons exclude each other only among siblings. All four therefore share drawStyle as
    // parent; one placed elsewhere could be checked together with another.
    rbTile = new QRadioButton("Tile", drawStyle);
    rbTile->setObjectName("rbTile");
    rbStretch = new QRadioButton("Stretch", drawStyle);
    rbStretch->setObjectName("rbStretch");
    rbCenter = new QRadioButton("Center", drawStyle);
    rbCenter->setObjectName("rbCenter");
    rbOff = new QRadioButton("Off", drawStyle);
    rbOff->setObjectName("rbOff");
    auto* styles = new QVBoxLayout(drawStyle);
    for (QRadioButton* button : {rbTile, rbStretch, rbCenter, rbOff})
        styles->addWidget(button);
    (new QVBoxLayout(styleBox))->addWidget(drawStyle);

    auto* left = new QVBoxLayout;
    left->addWidget(pictureBox);
    left->addWidget(colourBox);
    left->addWidget(styleBox);
    left->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left, 1);
    layout->addWidget(skinBox, 1);
    return page;
}

// Shows the stored background. The path is displayed even when the file no longer exists or cannot
// be read; in those cases the preview just stays empty and no message appears, unlike in
// changePicture.
void TfrmPreferences::loadBackground()
{
    const BackgroundSettings background = ReadBackgroundSettings(m_settings);
    lblPicturePath->setText(background.picture);
    imgPreview->clear();
    // isFile() also rules out a path that exists but is a folder.
    if (!background.picture.isEmpty() && QFileInfo(background.picture).isFile()) {
        QImageReader reader(background.picture);
        // Makes read() apply the orientation stored in the picture, so a photo taken upright is
        // not shown lying on its side. It has to be set before reading.
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        if (!image.isNull())
            imgPreview->setPixmap(QPixmap::fromImage(
                image.scaled(kPreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    clrBackground->SetColor(background.color);
    // Checking one button clears its siblings, so the others need no reset. The mode None
    // corresponds to the button named Off.
    switch (background.mode) {
    case BackgroundMode::Tile:
        rbTile->setChecked(true);
        break;
    case BackgroundMode::Stretch:
        rbStretch->setChecked(true);
        break;
    case BackgroundMode::Center:
        rbCenter->setChecked(true);
        break;
    case BackgroundMode::None:
        rbOff->setChecked(true);
        break;
    }
}

// Lets the user choose another picture. The file is decoded before anything on the page changes,
// so after a cancelled dialog or an unreadable file the former path and preview still stand
// together.
void TfrmPreferences::changePicture()
{
    // The dialog opens in the folder of the picture now named in the label.
    const QString file =
        m_dialogs.chooseFile(this, "Select a picture to use as background",
                             QFileInfo(lblPicturePath->text()).path(), kPictureFilter, "bmp");
    if (file.isEmpty())
        return;
    QImageReader reader(file);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        // The reader's own error text is added, because the file dialog only proves that the file
        // exists, not that it holds a readable picture.
        m_dialogs.showError(
            this,
            QString("The picture %1 could not be loaded.\r\n%2").arg(file, reader.errorString()));
        return;
    }
    imgPreview->setPixmap(QPixmap::fromImage(
        image.scaled(kPreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    lblPicturePath->setText(file);
}

// Lists the installed skins and selects the active one. If no entry matches the active skin, no
// row is made current.
void TfrmPreferences::loadSkins()
{
    lstSkins->clear();
    QString folder = m_settings.GetSkinPath();
    // An empty setting means the skins folder below the program's own folder. The literal is
    // appended directly, so GetProgramFolder() has to end with a slash.
    if (folder.isEmpty())
        folder = GetProgramFolder() + "data/Skins/";
    // Rows are added in the order of m_skins, so row i of the list stands for m_skins[i]. Sorting
    // or filtering the list alone would break that link.
    m_skins = InstalledSkins(folder);
    const QString active = m_settings.GetActiveSkin();
    for (const SkinEntry& skin : m_skins) {
        auto* item = new QListWidgetItem(skin.name, lstSkins);
        item->setToolTip(skin.fileName);
        // Skins are told apart by file name; the name shown is only a caption.
        if (skin.fileName == active)
            lstSkins->setCurrentItem(item);
    }
}

// Builds the page for editing stored value histories. The field chosen decides the table,
// fillHistory lists its values, and the four buttons work on the ticked or the current row.
QWidget* TfrmPreferences::makeContentPage()
{
    auto* page = new QWidget(this);
    page->setObjectName("tsDatabaseContent");
    cmbHistoryField = new QComboBox(page);
    cmbHistoryField->setObjectName("cmbHistoryField");
    // The table name travels as item data, and the other methods get it back through
    // currentData(), so captions can change freely.
    for (const HistoryField& field : HistoryFields())
        cmbHistoryField->addItem(field.caption, field.table);
    // Adding the first item made it current. Setting -1 leaves no field chosen, so currentData()
    // gives an empty table name and the history methods return without touching the database.
    cmbHistoryField->setCurrentIndex(-1);
    lstHistory = new QListWidget(page);
    lstHistory->setObjectName("lstHistory");
    btnSelectAll = new QPushButton("Select &All", page);
    btnSelectAll->setObjectName("btnSelectAll");
    btnSelectNone = new QPushButton("Select &None", page);
    btnSelectNone->setObjectName("btnSelectNone");
    btnEditHistory = new QPushButton("&Edit", page);
    btnEditHistory->setObjectName("btnEditHistory");
    btnDeleteHistory = new QPushButton("&Delete Selected", page);
    btnDeleteHistory->setObjectName("btnDeleteHistory");
    // Nothing is listed yet, so there is nothing to act on. The buttons are enabled later by
    // fillHistory, by ticks and by the current row.
    for (QPushButton* button : {btnSelectAll, btnSelectNone, btnEditHistory, btnDeleteHistory}) {
        button->setAutoDefault(false);
        button->setEnabled(false);
    }

    // The activated signal comes only from the user's choice, not from setCurrentIndex in code.
    connect(cmbHistoryField, &QComboBox::activated, this, &TfrmPreferences::historyFieldChosen);
    // Edit works on the current row, whether ticked or not, while Delete works on the ticked rows.
    // That is why the two buttons are enabled by different signals.
    connect(lstHistory, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item) { btnEditHistory->setEnabled(item != nullptr); });
    connect(lstHistory, &QListWidget::itemChanged, this, [this] { updateHistoryButtons(); });
    connect(btnSelectAll, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < lstHistory->count(); ++i)
            lstHistory->item(i)->setCheckState(Qt::Checked);
        updateHistoryButtons();
    });
    connect(btnSelectNone, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < lstHistory->count(); ++i)
            lstHistory->item(i)->setCheckState(Qt::Unchecked);
        updateHistoryButtons();
    });
    connect(btnEditHistory, &QPushButton::clicked, this, &TfrmPreferences::editHistory);
    connect(btnDeleteHistory, &QPushButton::clicked, this, &TfrmPreferences::deleteHistory);

    auto* fieldLabel = new QLabel("Database field", page);
    fieldLabel->setBuddy(cmbHistoryField);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {btnSelectAll, btnSelectNone, btnEditHistory, btnDeleteHistory})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* historyBox = new QGroupBox("Value histories", page);
    auto* history = new QGridLayout(historyBox);
    history->addWidget(fieldLabel, 0, 0);
    history->addWidget(cmbHistoryField, 0, 1);
    history->addWidget(lstHistory, 1, 0, 1, 2);
    history->addLayout(buttons, 1, 2);
    history->setColumnStretch(1, 1);
    // Without a catalogue there are no value histories to keep; where it lives can still be
    // changed.
    historyBox->setEnabled(catalogueOpen(m_catalogue));
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(historyBox, 3);
    layout->addWidget(makeCatalogueBox(page), 2);
    return page;
}

void TfrmPreferences::historyFieldChosen()
{
    fillHistory();
}

// Lists the values of the chosen table afresh, all unticked. Without a chosen field or an open
// catalogue the list is left empty.
void TfrmPreferences::fillHistory()
{
    lstHistory->clear();
    const QString table = cmbHistoryField->currentData().toString();
    if (table.isEmpty() || !catalogueOpen(m_catalogue))
        return;
    QStringList values;
    m_catalogue->ReadValueHistory(values, table);
    // Setting flags and ticks raises itemChanged for each row, and each would scan the list again
    // in updateHistoryButtons. The signals stay blocked until the method returns, so the buttons
    // are set directly below.
    const QSignalBlocker blocker(lstHistory);
    for (const QString& value : values) {
        auto* item = new QListWidgetItem(value, lstHistory);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    btnSelectAll->setEnabled(true);
    btnSelectNone->setEnabled(true);
    btnEditHistory->setEnabled(false);
    btnDeleteHistory->setEnabled(false);
}

// Delete is available as soon as one row is ticked; the loop condition stops at the first one
// found.
void TfrmPreferences::updateHistoryButtons()
{
    bool any = false;
    for (int i = 0; i < lstHistory->count() && !any; ++i)
        any = lstHistory->item(i)->checkState() == Qt::Checked;
    btnDeleteHistory->setEnabled(any);
}

// Renames the current value in the list and in its table. The conditions are checked again here,
// so the method does not rely on the button's state.
void TfrmPreferences::editHistory()
{
    QListWidgetItem* item = lstHistory->currentItem();
    const QString table = cmbHistoryField->currentData().toString();
    if (!item || table.isEmpty() || !catalogueOpen(m_catalogue))
        return;
    // The former text is needed after the edit, since the table row is found by its old value. The
    // copy in text goes into the input box as the starting value and comes back changed.
    const QString old = item->text();
    QString text = old;
    if (!m_dialogs.askText(this, "Enter a new text", "Text", text))
        return;
    item->setText(text);
    // A statement that fails changes nothing; the list shows the table when next filled.
    RenameHistoryValue(m_catalogue->database(), table, old, text);
}

// Deletes the ticked values after a confirmation, one call for each, and then reads the table
// again so that the list shows what is really stored.
void TfrmPreferences::deleteHistory()
{
    const QString table = cmbHistoryField->currentData().toString();
    if (table.isEmpty() || !catalogueOpen(m_catalogue))
        return;
    if (m_dialogs.ask(this, kDeleteQuestion)) {
        // The list itself is not changed inside the loop, so the row numbers stay valid while
        // values are deleted from the table.
        for (int i = 0; i < lstHistory->count(); ++i)
            if (lstHistory->item(i)->checkState() == Qt::Checked)
                DeleteHistoryValue(m_catalogue->database(), table, lstHistory->item(i)->text());
    }
    fillHistory();
}

// Builds one row per path from two tables of texts. Label, object name and paths[i] share the
// index, so the entries must follow the order of the constants such as RenamePath and TempPath
// that loadPaths uses; a swapped entry would put a value under the wrong label.
QWidget* TfrmPreferences::makePathsPage()
{
    auto* page = new QWidget(this);
    page->setObjectName("tsPaths");
    static const char* const labels[PathCount] = {"Rename wizard:",
                                                  "Make List Wizard (Plain text):",
                                                  "Make List Wizard (HTML):",
                                                  "Database Make List Wizard (Plain text):",
                                                  "Database Make List Wizard (HTML):",
                                                  "Temporary files:",
                                                  "Winamp location:",
                                                  "Cache Directory"};
    static const char* const names[PathCount] = {"edtRenamePath",         "edtMakeListPlainPath",
                                                 "edtMakeListHTMLPath",   "edtDBMakeListPlainPath",
                                                 "edtDBMakeListHTMLPath", "edtTempPath",
                                                 "edtWinampPath",         "edtCachePath"};
    auto* layout = new QGridLayout(page);
    for (int i = 0; i < PathCount; ++i) {
        auto* label = new QLabel(labels[i], page);
        paths[i].edit = new QLineEdit(page);
        paths[i].edit->setObjectName(names[i]);
        label->setBuddy(paths[i].edit);
        paths[i].change = new QPushButton("Change...", page);
        // Derives the button's name from the field's: "edtTempPath" gives "btnTempPath".
        paths[i].change->setObjectName(QString(names[i]).replace("edt", "btn"));
        paths[i].change->setAutoDefault(false);
        // The index is captured by value, because i goes on changing and is gone by the time a
        // button is clicked.
        connect(paths[i].change, &QPushButton::clicked, this, [this, i] { changePath(i); });
        layout->addWidget(label, i, 0);
        layout->addWidget(paths[i].edit, i, 1);
        layout->addWidget(paths[i].change, i, 2);
    }
    layout->setColumnStretch(1, 1);
    // The row after the last path takes up the spare height, which keeps the path rows together at
    // the top.
    layout->setRowStretch(PathCount, 1);
    return page;
}

void TfrmPreferences::loadPaths()
{
    paths[RenamePath].edit->setText(m_settings.GetRenameTemplatePath());
    paths[MakeListPlainPath].edit->setText(m_settings.GetMakelistMP3EPlainTextPath());
    paths[MakeListHTMLPath].edit->setText(m_settings.GetMakelistMP3EHTMLPath());
    paths[DBMakeListPlainPath].edit->setText(m_settings.GetMakelistDBEPlainTextPath());
    paths[DBMakeListHTMLPath].edit->setText(m_settings.GetMakelistDBEHTMLPath());
    paths[TempPath].edit->setText(m_settings.GetTempFolder());
    const QString winamp = m_settings.GetWinampPath();
    // An unset location is shown as a fixed text instead of a blank field. Code that reads this
    // field must compare with kWinampNotDefined before using it as a path, as changePath does.
    paths[WinampPath].edit->setText(winamp.isEmpty() ? QString(kWinampNotDefined) : winamp);
    paths[CachePath].edit->setText(m_settings.GetCacheDir());
}

// Handles the Change button of every row. Winamp is located as a file, the other rows as a folder
// that is stored with a closing slash. Cancelling either dialog leaves the field as it was.
void TfrmPreferences::changePath(int index)
{
    if (index == WinampPath) {
        const QString current = paths[WinampPath].edit->text();
        const QString file = m_dialogs.chooseFile(
            this, "Please locate the Winamp executable",
            current == kWinampNotDefined ? QString() : QFileInfo(current).path(), QString(),
            QString());
        if (!file.isEmpty())
            paths[WinampPath].edit->setText(file);
        return;
    }
    const QString folder = m_dialogs.chooseFolder(this, "Select a directory with rename templates",
                                                  m_settings.GetLastDirectory());
    if (folder.isEmpty())
        return;
    const QString chosen = withSlash(folder);
    paths[index].edit->setText(chosen);
    // A folder for temporary files does not become the last directory, so the next folder dialog
    // still opens where a folder was last chosen for one of the other rows.
    if (index == TempPath)
        m_settings.SetTempFolder(chosen);
    else
        m_settings.SetLastDirectory(chosen);
}
