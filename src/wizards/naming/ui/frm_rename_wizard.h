/*
 * Declares a dialog that turns a list of files and a rename template into a plan and then into one
 * set of results. The caller passes the files in with AddFile, calls Prepare, and shows the
 * dialog; the Next and Previous slots move through the pages. The template, the plan and the
 * results are members that the pages share, and const accessors expose them so that a caller or
 * test can look at each stage.
 */
#pragma once

#include "base/batch/result.h"
#include "tags/mp3/mp3_object.h"
#include "tools/illegal_chars.h"
#include "wizards/naming/rename_plan.h"
#include "wizards/naming/rename_template.h"

#include <QDialog>
#include <memory>
#include <optional>

class FieldChooserPage;
class MainServices;
class NamingDialogs;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class TMP3ListView;
class TRegObject;

// The rename wizard: pick, edit or create a rename template, see every file's old and new name
// (with the files the plan must skip and why), correct single names, then rename.
class TfrmRenameWizard : public QDialog
{
    Q_OBJECT
public:
    TfrmRenameWizard(MainServices& services, TRegObject& settings, QWidget* parent = nullptr);
    // NamingDialogs is only forward-declared here, so the destructor has to be defined where that
    // type is complete, or the unique_ptr cannot delete it.
    ~TfrmRenameWizard() override;

    // Ownership moves to the wizard. The questions are virtual, so a test can hand in a subclass
    // that answers them.
    void SetDialogs(std::unique_ptr<NamingDialogs> dialogs);
    void AddFile(const QString& fileName, int row);
    // The list whose rows follow their files.
    void SetListView(TMP3ListView* list) { m_list = list; }
    // Reads the template folder and "Last Template"; call before showing.
    void Prepare();

    int Step() const;
    const TRenameTemplate& Template() const { return m_template; }
    // Null while there is no plan. The pointer leads into the wizard's own member, so do not keep
    // it after the plan is rebuilt or the wizard is gone.
    const RenamePlan* Plan() const { return m_plan ? &*m_plan : nullptr; }
    const std::vector<FileResult>& Results() const { return m_results; }

public slots:
    void btnNextClick();
    void btnPreviousClick();

protected:
    // QDialog sends accepting, rejecting and closing through here, so one override covers each way
    // out.
    void done(int result) override;

private:
    QWidget* makeChoicePage();
    QWidget* makeManagerPage();
    QWidget* makePreviewPage();
    void showStep(int step);
    void readTemplateNames();
    QString templateFolder() const;
    bool loadTemplate(const QString& name);
    void fillRows();
    void rowSelected();
    void rowEdited();
    void refreshPreviewLine();
    bool saveTemplate(bool askName);
    void deleteTemplate();
    void renameTemplate();
    void buildPreview();
    void fillPreview();
    void editName();
    void finish();

    // Both are held by reference and have to outlive the dialog.
    MainServices& m_services;
    TRegObject& m_settings;
    std::unique_ptr<NamingDialogs> m_dialogs;
    TMP3ListView* m_list = nullptr;
    QStringList m_files;
    QList<int> m_rows;
    TRenameTemplate m_template;
    bool m_saved = false;
    bool m_creating = true;
    RenameOptions m_options;
    std::optional<RenamePlan> m_plan;
    std::vector<FileResult> m_results;
    bool m_filling = false;

    // The widget pointers from here on have no initial value; the constructor must set each before
    // anything reads it.
    QLabel* m_heading;
    QStackedWidget* m_pages;
    QRadioButton* m_create;
    QRadioButton* m_edit;
    QRadioButton* m_use;
    QListWidget* m_editList;
    QListWidget* m_useList;
    FieldChooserPage* m_fields;
    QTreeWidget* m_rowsView;
    QComboBox* m_value;
    QLineEdit* m_prefix;
    QLineEdit* m_suffix;
    QPushButton* m_rowDelete;
    QPushButton* m_rowUp;
    QPushButton* m_rowDown;
    QLineEdit* m_unknown;
    QCheckBox* m_exclude;
    QCheckBox* m_padding;
    QLineEdit* m_current;
    QLabel* m_previewLine;
    QTreeWidget* m_preview;
    QPushButton* m_editName;
    QLabel* m_summary;
    QPushButton* m_previous;
    QPushButton* m_next;
};
