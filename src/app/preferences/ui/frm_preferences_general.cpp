// The "General" page of the Preferences.
#include "app/preferences/ui/frm_preferences.h"

#include "app/preferences/preference_inputs.h"
#include "base/settings/reg_object.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QCheckBox* checkBox(const QString& text, const QString& name, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

// "/media/cd" becomes "/media/cd/", and a folder that already ends in a slash is unchanged. An
// empty text stays empty, since adding a slash would turn it into the root folder.
QString withSlash(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith('/'))
        folder += '/';
    return folder;
}

} // namespace

// Only builds and connects the controls; their values come from loadGeneral, which needs all of
// them to exist.
QWidget* TfrmPreferences::makeGeneralPage()
{
    auto* page = new QWidget(this);
    page->setObjectName("tsGeneral");
    chkOverrideReadonly = checkBox("Override write protection", "chkOverrideReadonly", page);
    chkConfirmOnQuit = checkBox("Confirmation on exit", "chkConfirmOnQuit", page);
    chkWildFileAdd = checkBox("Add *.mp?", "chkWildFileAdd", page);
    chkShowTips = checkBox("Show tips at startup", "chkShowTips", page);
    chkSaveOpenWindows = checkBox("Save / Load Open Windows", "chkSaveOpenWindows", page);
    chkShowDecodeErrors = checkBox("Show Decode Errors", "chkShowDecodeErrors", page);
    chkOriginalFilename =
        checkBox("Copy Filename To Original Filename Field (ATE)", "chkOriginalFilename", page);
    chkReadFileDate = checkBox("Use Filetime As Encoding Time (ATE)", "chkReadFileDate", page);
    chkShowCDDBHint = checkBox("Show CDDB hint", "chkShowCDDBHint", page);
    chkCompatibleMode = checkBox("Save ID3v2 tags in compatible mode", "chkCompatibleMode", page);

    auto* checks = new QGridLayout;
    const QList<QCheckBox*> boxes = {chkOverrideReadonly, chkConfirmOnQuit,   chkWildFileAdd,
                                     chkShowTips,         chkSaveOpenWindows, chkShowDecodeErrors,
                                     chkOriginalFilename, chkReadFileDate,    chkShowCDDBHint,
                                     chkCompatibleMode};
    // Fills two columns of five from top to bottom: index 7, chkReadFileDate, lands in row 7 % 5 =
    // 2 and column 7 / 5 = 1. An eleventh box would open a third column.
    for (int i = 0; i < boxes.size(); ++i)
        checks->addWidget(boxes[i], i % 5, i / 5);

    edtPadding = new QSpinBox(page);
    edtPadding->setObjectName("edtPadding");
    // A stored value outside the range is clamped when it is loaded, so 1000 shows as 2048 and is
    // written back as 2048 on OK. The step applies to the arrows only; 3000 can still be typed.
    edtPadding->setRange(2048, 262144);
    edtPadding->setSingleStep(1024);
    edtEMail = new QLineEdit(page);
    edtEMail->setObjectName("edtEMail");
    edtIllegalChar = new QLineEdit(page);
    edtIllegalChar->setObjectName("edtIllegalChar");
    // Limits the length but still allows an empty box, so the text has to be checked before its
    // first character is used.
    edtIllegalChar->setMaxLength(1);
    edtIllegalChar->setMaximumWidth(40);
    // Sends the box's events through eventFilter, which checks the character when the focus
    // leaves.
    edtIllegalChar->installEventFilter(this);
    chkIgnoreIllegalChars =
        checkBox("Ignore illegal chars instead of replace", "chkIgnoreIllegalChars", page);
    // lblIllegalChar is created further down. The handler reads the member when it runs, not when
    // it is connected, so the box must not be toggled before the label exists.
    connect(chkIgnoreIllegalChars, &QCheckBox::toggled, this, [this](bool on) {
        edtIllegalChar->setEnabled(!on);
        lblIllegalChar->setEnabled(!on);
    });

    auto* fields = new QFormLayout;
    auto* paddingLabel = new QLabel("TAG Padding Size", page);
    fields->addRow(paddingLabel, edtPadding);
    fields->addRow("Your E-Mail: (Internal use only)", edtEMail);
    lblIllegalChar = new QLabel("Replace illegal chars with:", page);
    lblIllegalChar->setBuddy(edtIllegalChar);
    auto* illegal = new QHBoxLayout;
    illegal->addWidget(edtIllegalChar);
    illegal->addWidget(chkIgnoreIllegalChars);
    illegal->addStretch();
    fields->addRow(lblIllegalChar, illegal);

    // The group box is the parent of both buttons, which makes them exclude each other without
    // affecting radio buttons elsewhere.
    auto* timeBox = new QGroupBox("Time display", page);
    rbTimeElapsed = new QRadioButton("Time Elapsed / Total Time", timeBox);
    rbTimeElapsed->setObjectName("rbTimeElapsed");
    rbTimeRemaining = new QRadioButton("Time Remaning / Total Time", timeBox);
    rbTimeRemaining->setObjectName("rbTimeRemaining");
    auto* timeLayout = new QVBoxLayout(timeBox);
    timeLayout->addWidget(rbTimeElapsed);
    timeLayout->addWidget(rbTimeRemaining);

    auto* mp3eBox = new QGroupBox("VI3 Dadevuza Double-Click Action", page);
    cmbMP3EDoubleClick = new QComboBox(mp3eBox);
    cmbMP3EDoubleClick->setObjectName("cmbMP3EDoubleClick");
    // The position in this list is the number that is stored, from 0 for "Play" to 3 for the Quick
    // Tag Editor. Reordering or inserting entries would change the meaning of settings already
    // saved, and a fifth entry also needs a higher bound in loadGeneral.
    cmbMP3EDoubleClick->addItems({"Play", "Add to Winamp's playlist",
                                  "Edit in the Advanced Tag Editor",
                                  "Edit in the Quick Tag Editor"});
    (new QVBoxLayout(mp3eBox))->addWidget(cmbMP3EDoubleClick);
    auto* dbeBox = new QGroupBox("Database Explorer Double-Click Action", page);
    cmbDBEDoubleClick = new QComboBox(dbeBox);
    cmbDBEDoubleClick->setObjectName("cmbDBEDoubleClick");
    // Stored by position as well, but 2 and 3 stand for other actions here than in the list above,
    // so the two settings cannot be exchanged.
    cmbDBEDoubleClick->addItems({"Play", "Add to Winamp's playlist",
                                 "Edit in the Database Items Editor", "Add to Favorites"});
    (new QVBoxLayout(dbeBox))->addWidget(cmbDBEDoubleClick);

    auto* mediaBox = new QGroupBox("Removable Media", page);
    auto* media = new QFormLayout(mediaBox);
    cmbRemovableMedia1 = new QComboBox(mediaBox);
    cmbRemovableMedia1->setObjectName("cmbRemovableMedia1");
    cmbRemovableMedia2 = new QComboBox(mediaBox);
    cmbRemovableMedia2->setObjectName("cmbRemovableMedia2");
    for (QComboBox* box : {cmbRemovableMedia1, cmbRemovableMedia2}) {
        // Linux mounts media at folders: one not mounted now can be typed in.
        box->setEditable(true);
        // By default Enter would add the typed text to the list. Here it stays in the edit field
        // only, which is where writeGeneral reads it with currentText.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMinimumContentsLength(18);
    }
    media->addRow("Removable Media 1  Drive:", cmbRemovableMedia1);
    media->addRow("Removable Media 2  Drive:", cmbRemovableMedia2);

    auto* right = new QVBoxLayout;
    right->addWidget(timeBox);
    right->addWidget(mp3eBox);
    right->addWidget(dbeBox);
    right->addWidget(mediaBox);
    right->addStretch();
    auto* left = new QVBoxLayout;
    left->addLayout(checks);
    left->addLayout(fields);
    left->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left, 3);
    layout->addLayout(right, 2);
    return page;
}

// Runs again after the defaults are restored, so each control is set from scratch instead of
// relying on its initial state.
void TfrmPreferences::loadGeneral()
{
    chkOverrideReadonly->setChecked(m_settings.GetOverrideReadonly() != 0);
    chkConfirmOnQuit->setChecked(m_settings.GetConfirmOnQuit());
    chkWildFileAdd->setChecked(m_settings.GetWildFileAdd());
    chkShowTips->setChecked(m_settings.GetShowTipsAtStart());
    chkSaveOpenWindows->setChecked(m_settings.GetSaveOpenWindows());
    chkShowDecodeErrors->setChecked(m_settings.GetShowDecodeErrors());
    chkOriginalFilename->setChecked(m_settings.GetID3TaggerUseFilenameAsOriginalFilename());
    chkReadFileDate->setChecked(m_settings.GetID3TaggerReadFileDate());
    chkShowCDDBHint->setChecked(m_settings.GetShowCDDBHint());
    chkCompatibleMode->setChecked(m_settings.GetCompatibleMode());
    edtPadding->setValue(m_settings.GetPadding());
    edtEMail->setText(m_settings.GetEMail());
    edtIllegalChar->setText(QString(m_settings.GetIllegalCharReplace()));
    chkIgnoreIllegalChars->setChecked(m_settings.GetRenameIgnoreIllegalChars());
    // Repeats the work of the toggled handler, because setChecked sends no signal when the box
    // already has the stored state.
    edtIllegalChar->setEnabled(!chkIgnoreIllegalChars->isChecked());
    lblIllegalChar->setEnabled(!chkIgnoreIllegalChars->isChecked());
    (m_settings.GetTimeMode() == 1 ? rbTimeRemaining : rbTimeElapsed)->setChecked(true);
    // Keeps a stored number within the four entries: 7 selects the last one and -1 the first. The
    // bounded number is what gets written on OK.
    cmbMP3EDoubleClick->setCurrentIndex(qBound(0, m_settings.GetMP3EDBLAction(), 3));
    cmbDBEDoubleClick->setCurrentIndex(qBound(0, m_settings.GetDBEDBLAction(), 3));
    // The stored folders are offered too: a medium's folder exists before a disc is inserted.
    QStringList media = RemovableMediaFolders();
    // Skips empty settings and folders already listed, so two drives stored with the same folder
    // add it once.
    for (const QString& folder : {m_settings.GetRemovableMedia1(), m_settings.GetRemovableMedia2()})
        if (!folder.isEmpty() && !media.contains(folder))
            media.append(folder);
    for (QComboBox* box : {cmbRemovableMedia1, cmbRemovableMedia2}) {
        // Without this, a second load would append the same folders again. Both boxes offer the
        // full list, so either drive can use any folder.
        box->clear();
        box->addItems(media);
    }
    loadRemovableMedia(cmbRemovableMedia1, m_settings.GetRemovableMedia1());
    loadRemovableMedia(cmbRemovableMedia2, m_settings.GetRemovableMedia2());
}

// Expects the box to be filled already. loadGeneral has put every stored folder into the list, so
// the search fails only when nothing is stored.
void TfrmPreferences::loadRemovableMedia(QComboBox* box, const QString& stored)
{
    const int index = box->findText(stored);
    // Takes the stored folder if found, otherwise the first entry, and no entry at all when the
    // list is empty; in that last case the text is blanked too.
    box->setCurrentIndex(index >= 0 ? index : box->count() > 0 ? 0 : -1);
    if (box->count() == 0)
        box->setEditText(QString());
}

// Called by WriteSettings. With the "Ignore" box checked, okClicked does not check the replacement
// character, so an unusable one can get this far; the stored character is then kept.
void TfrmPreferences::writeGeneral()
{
    m_settings.SetOverrideReadonly(chkOverrideReadonly->isChecked() ? 1 : 0);
    m_settings.SetConfirmOnQuit(chkConfirmOnQuit->isChecked());
    m_settings.SetWildFileAdd(chkWildFileAdd->isChecked());
    m_settings.SetShowTipsAtStart(chkShowTips->isChecked());
    m_settings.SetSaveOpenWindows(chkSaveOpenWindows->isChecked());
    m_settings.SetShowDecodeErrors(chkShowDecodeErrors->isChecked());
    m_settings.SetID3TaggerUseFilenameAsOriginalFilename(chkOriginalFilename->isChecked());
    m_settings.SetID3TaggerReadFileDate(chkReadFileDate->isChecked());
    m_settings.SetShowCDDBHint(chkShowCDDBHint->isChecked());
    m_settings.SetCompatibleMode(chkCompatibleMode->isChecked());
    m_settings.SetPadding(edtPadding->value());
    m_settings.SetEMail(edtEMail->text());
    // Only a character a file name can hold replaces the ones it cannot.
    if (IllegalCharReplacementProblem(edtIllegalChar->text()).isEmpty())
        m_settings.SetIllegalCharReplace(edtIllegalChar->text().at(0));
    m_settings.SetRenameIgnoreIllegalChars(chkIgnoreIllegalChars->isChecked());
    // Elapsed time is the fallback both ways: loadGeneral selects it for any stored value other
    // than 1.
    m_settings.SetTimeMode(rbTimeRemaining->isChecked() ? 1 : 0);
    m_settings.SetMP3EDBLAction(cmbMP3EDoubleClick->currentIndex());
    m_settings.SetDBEDBLAction(cmbDBEDoubleClick->currentIndex());
    // An empty box leaves the medium's folder as it was.
    const QString media1 = cmbRemovableMedia1->currentText().trimmed();
    // The text was trimmed first, so a box holding only spaces counts as empty.
    if (!media1.isEmpty())
        m_settings.SetRemovableMedia1(withSlash(media1));
    const QString media2 = cmbRemovableMedia2->currentText().trimmed();
    if (!media2.isEmpty())
        m_settings.SetRemovableMedia2(withSlash(media2));
}

// Shared by okClicked, which stays open on false, and by the delayed check in eventFilter, which
// ignores the result. A failure is reported and the user is taken back to the box.
bool TfrmPreferences::checkIllegalChar()
{
    const QString problem = IllegalCharReplacementProblem(edtIllegalChar->text());
    if (problem.isEmpty())
        return true;
    m_dialogs.inform(this, problem);
    // OK can be pressed from any page, so the General page is brought forward before the box is
    // given the focus.
    pages->setCurrentIndex(0);
    edtIllegalChar->setFocus();
    return false;
}

bool TfrmPreferences::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the replacement box checks it; the focus goes back to it while it is unusable.
    // The check waits for the focus change to end, so its message box does not start inside
    // it; a focus that left the dialog altogether (it closes) is not checked here.
    if (watched == edtIllegalChar && event->type() == QEvent::FocusOut && !m_loading &&
        edtIllegalChar->isEnabled() && isVisible()) {
        // A delay of 0 runs the check once control is back in the event loop. Passing this as the
        // context drops the call if the dialog is destroyed first.
        QTimer::singleShot(0, this, [this] {
            // Tested again because things may have changed since the event. If the user has
            // switched to another window, for instance, the dialog is no longer active and no
            // message appears.
            if (isVisible() && edtIllegalChar->isEnabled() && isActiveWindow())
                checkIllegalChar();
        });
    }
    // The event is watched and not consumed, so the line edit still handles its own loss of focus.
    return QDialog::eventFilter(watched, event);
}
