#pragma once

#include "explorer/ate_session.h"
#include "explorer/ui/ate/ate_dialogs.h"

#include <QDialog>

#include <array>
#include <map>
#include <memory>
#include <set>

class MainServices;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTabWidget;
class TAteListPanel;
class TLabelledField;
class TRegObject;

// "Advanced Tag Editor": every frame of the ID3v2 tag and the ID3v1.1 tag of one file or of a
// series of files one after another. Moving through the series caches each file's changes in
// the tag cache; "Save", "&All" and the question on closing write them into the files through
// the main window's CommitCachedTags. Only what the user changed is written: every other frame,
// the ones no control shows included, stays byte for byte.
class TfrmATE : public QDialog
{
    Q_OBJECT
public:
    TfrmATE(MainServices& services, TRegObject& settings, QWidget* parent = nullptr);
    ~TfrmATE() override;

    // Widget tests script the dialogs.
    void SetDialogs(std::unique_ptr<AteDialogs> dialogs);
    AteDialogs& Dialogs() { return *m_dialogs; }

    void AddFile(const QString& fileName);
    // Prepares the lists and the series and loads the first file.
    void BeginEditing();
    // Shows a file of the series (its cached tags when it has them).
    void LoadFile(const QString& fileName);
    // Writes the form's changes into the current file's cache files; false (with the user told
    // why) when something cannot be written.
    bool CacheCurrentTags();

    // The commands of the bottom bar.
    void btnSaveClick();
    void btnNextClick();
    void btnPreviousClick();
    void btnAllClick();
    void btnExitClick();
    void btnClearClick();
    void btnCopyV1ToV2Click();
    void btnCopyV2ToV1Click();

    // What the form shows; the lists as edited.
    AteValues FormValues() const;
    const AteSession& Session() const { return *m_session; }
    TLabelledField* Field(AteField field) const { return m_fields.at(field); }
    TAteListPanel* ListPanel(AteList list) const { return m_panels[std::size_t(list)]; }
    QString StatusText(int panel) const;
    QCheckBox* OptionBox(const QString& objectName) const;
    QPushButton* Button(const QString& objectName) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // Building (frm_ate_pages.cpp).
    void buildPages(QTabWidget* tabs);
    QWidget* buildArtistPage();
    QWidget* buildMediaPage();
    QWidget* buildMiscPage();
    QWidget* buildPurchasePage();
    QWidget* buildV1Page();
    QWidget* buildOtherPage();
    QWidget* buildBottomBar();
    TLabelledField* makeField(AteField field, QWidget* parent);
    TAteListPanel* makePanel(AteList list, const QString& title, const QStringList& headers,
                             QWidget* parent);

    // Form and values (frm_ate_values.cpp).
    void showValues(const AteValues& values);
    AteFieldValue fieldValue(AteField field) const;
    void setFieldValue(AteField field, const AteFieldValue& value);
    void fieldEdited(AteField field);
    void fieldLeft(AteField field);
    void refreshList(AteList list);
    void refreshLists();
    void showInfo();
    void updateChanged();
    void updateEnabled();
    std::set<AteField> lockedFields() const;

    // The lists (frm_ate_lists.cpp).
    void connectLists();
    void addTextRow(AteList list);
    void editTextRow(AteList list, int row);
    void importTextRow(AteList list);
    void editRating(int row);
    void editPicture(int row);
    void savePicture(int row);
    void showPicture(int row);
    void editCommercial(int row);
    void editOtherFrame(int row);
    void addOtherFrame();
    void deleteRow(AteList list);
    void lyricsFromLyrics3();
    // Replaces or appends a row; marks it edited when its values changed.
    void storeRow(AteList list, int row, AteRow value);

    // Moving and writing (frm_ate.cpp).
    void loadIndex(int index, bool sameFile);
    void updateNavigation();
    bool commitFiles(const QList<int>& indexes);
    bool finishClosing();
    void readSettings();
    void storeSettings();
    void setButtonsEnabled(bool enabled);

    MainServices& m_services;
    TRegObject& m_settings;
    std::unique_ptr<AteDialogs> m_dialogs;
    std::unique_ptr<AteSession> m_session;
    std::map<AteField, TLabelledField*> m_fields;
    std::map<AteField, QString> m_lastText; // what each field showed, to tell text edits apart
    std::array<TAteListPanel*, kAteListCount> m_panels{};
    AteValues m_rows; // the lists as edited (fields unused)
    bool m_firstLoad = true;
    bool m_closedByAll = false;
    bool m_closing = false;
    bool m_showing = false;

    QTabWidget* m_tabs = nullptr;
    QLabel* m_editing = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_status[3] = {};
    QScrollArea* m_previewArea = nullptr;
    QLabel* m_preview = nullptr;
    QLabel* m_info = nullptr;
    QCheckBox* m_remixAsComment = nullptr;
    QCheckBox* m_autoTrack = nullptr;
    QCheckBox* m_saveV1 = nullptr;
    QCheckBox* m_saveV2 = nullptr;
    QCheckBox* m_capitalize = nullptr;
    QCheckBox* m_autoConvert = nullptr;
    QCheckBox* m_autoPlay = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_exit = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_all = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_getLyrics3 = nullptr;
};
