#pragma once

#include "base/batch/result.h"
#include "wizards/naming/filename_match.h"

#include <QDialog>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class MainServices;
class NamingDialogs;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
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
    QLineEdit* FieldBox(int marker) const { return m_fieldEdits[std::size_t(marker)]; }
    QCheckBox* LockBox(int marker) const { return m_locks[std::size_t(marker)]; }
    QComboBox* TemplateList() const { return m_templates; }
    const std::vector<FileResult>& Results() const { return m_results; }
    // Opens the simple tag editor on a file's prepared tags; true when they were changed.
    std::function<bool(const QString& fileName)> editCachedTags;

public slots:
    void btnNextClick();
    void btnPreviousClick();
    void btnFirstClick();
    void btnAllClick();
    void btnFinishClick();

protected:
    void done(int result) override;

private:
    struct FileState
    {
        QString file;
        int row = -1;
        QString format;
        bool visited = false;
        FilenameFields fields; // what will be written
        QString genre;
        bool cached = false; // corrected in the simple tag editor: its cache files are written
    };

    QWidget* makeStepPage();
    QWidget* makePreviewPage();
    void showStep();
    bool matchCurrent();
    void saveCurrentFile();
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
    QString cacheFile(const QString& file, const char* extension) const;
    void removeCaches(const FileState& state) const;
    void updateEnabled();

    MainServices& m_services;
    TRegObject& m_settings;
    std::unique_ptr<NamingDialogs> m_dialogs;
    std::vector<FileState> m_files;
    int m_current = 1;
    std::vector<FileResult> m_results;
    std::array<bool, FilenameFields::kCount> m_touched{};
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
    QCheckBox* m_saveV1;
    QCheckBox* m_saveV2;
    std::array<QLineEdit*, FilenameFields::kCount> m_fieldEdits{};
    std::array<QCheckBox*, FilenameFields::kCount> m_locks{};
    QComboBox* m_genre;
    QCheckBox* m_genreLock;
    QTreeWidget* m_preview;
    QPushButton* m_edit;
    QPushButton* m_first;
    QPushButton* m_previous;
    QPushButton* m_next;
    QPushButton* m_all;
    QPushButton* m_finish;
};
