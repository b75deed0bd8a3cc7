#pragma once

#include "base/batch/result.h"
#include "explorer/simple_tag_values.h"
#include "wizards/naming/filename_match.h"
#include "wizards/naming/filename_tag_plan.h"

#include <QDialog>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class MainServices;
class NamingDialogs;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class TLabelledField;
class TRegObject;

// The filename-to-tag wizard: one step per file showing what the format takes from its name
// beside the file's own tags, for correction; then a preview of every file; "&Finish" writes
// only the fields taken from the names or changed by the user.
class TfrmFilenameToTag : public QDialog
{
    Q_OBJECT
public:
    TfrmFilenameToTag(MainServices& services, TRegObject& settings, QWidget* parent = nullptr);
    ~TfrmFilenameToTag() override;

    void SetDialogs(std::unique_ptr<NamingDialogs> dialogs);
    // Reads the templates and the settings.
    void Prepare();
    void AddFile(const QString& fileName, int row);

    // The current file (1-based); the number of files + 1 is the preview.
    int CurrentStep() const { return m_current; }
    QLineEdit* FormatBox() const { return m_format; }
    // The field a marker fills; Field() reaches the ones no marker fills as well.
    TLabelledField* FieldBox(int marker) const;
    TLabelledField* Field(SimpleField field) const { return m_fields.at(field); }
    QComboBox* TemplateList() const { return m_templates; }
    const std::vector<FileResult>& Results() const { return m_results; }
    // Opens the simple tag editor on a file's prepared tags; true when they were changed.
    std::function<bool(const QString& fileName)> editCachedTags;
    // Opens the tempo counter; its tempo, or nothing when cancelled (tests replace it).
    std::function<std::optional<QString>()> countBPM;

public slots:
    void btnNextClick();
    void btnPreviousClick();
    void btnFirstClick();
    void btnAllClick();
    void btnFinishClick();

protected:
    void done(int result) override;
    // Minimising the wizard minimises the whole application.
    void changeEvent(QEvent* event) override;

private:
    struct FileState
    {
        QString file;
        int row = -1;
        QString format;
        bool visited = false;
        FilenameFields fields; // what will be written
        FilenameExtraFields extras;
        bool saveV1 = true;
        bool saveV2 = true;
        bool cached = false; // corrected in the simple tag editor: its cache files are written
        bool earlierCaches = false; // shown from cache files an earlier run left
    };

    QWidget* makeStepPage();
    QGroupBox* makeFieldsBox(QWidget* page);
    QWidget* makePreviewPage();
    void showStep();
    bool matchCurrent();
    void saveCurrentFile();
    // Keeps what the page shows as the current file's values, without saving it.
    void keepCurrentValues();
    void autoSelect();
    void readTemplates();
    void formatEdited();
    void templateChosen(int index);
    void saveTemplate();
    void deleteTemplate();
    void renameTemplate();
    void fillPreview();
    void editPreviewRow();
    QString transformed(const QString& text) const;
    QString fromName(const QString& text) const;
    void addField(SimpleField field, TLabelledField* widget);
    void loadOwnTags(const FileState& state);
    bool loadEarlierCaches(FileState& state);
    void restoreVisit(const FileState& state);
    void addToHistories();
    QString cacheFile(const QString& file, const char* extension) const;
    void removeCaches(const FileState& state) const;
    void updateEnabled();

    MainServices& m_services;
    TRegObject& m_settings;
    std::unique_ptr<NamingDialogs> m_dialogs;
    std::vector<FileState> m_files;
    int m_current = 1;
    std::vector<FileResult> m_results;
    std::map<SimpleField, bool> m_touched; // filled from the name on this showing
    std::map<SimpleField, QString> m_lastText;
    bool m_filling = false;

    QLabel* m_heading;
    QProgressBar* m_progress;
    QStackedWidget* m_pages;
    QComboBox* m_templates;
    QLineEdit* m_format;
    QCheckBox* m_autoSelect;
    QPushButton* m_selectNow;
    QLineEdit* m_nameText;
    QLabel* m_result;
    QLabel* m_message;
    QCheckBox* m_fullPath;
    QCheckBox* m_capitalizer;
    QCheckBox* m_charReplacer;
    QCheckBox* m_saveV1;
    QCheckBox* m_saveV2;
    std::map<SimpleField, TLabelledField*> m_fields;
    QPushButton* m_bpmEdit;
    QTreeWidget* m_preview;
    QPushButton* m_edit;
    QPushButton* m_first;
    QPushButton* m_previous;
    QPushButton* m_next;
    QPushButton* m_all;
    QPushButton* m_finish;
};
