#pragma once

#include "tagging/tag_writer.h"
#include "wizards/album/easy_tag_plan.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <vector>

class MainServices;
class TRegObject;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QVBoxLayout;

// The easy tag wizard: the fields to fill, the values all tracks share, a page per field with a
// value per track (typed, picked or imported from a text file), a preview whose rows can still
// be corrected, and Finish writing every file through the tag writer.
class TfrmEasyTagWizard : public QDialog
{
public:
    TfrmEasyTagWizard(MainServices& services, TRegObject& settings, TagWriteOptions write,
                      QWidget* parent = nullptr);

    void AddFile(const QString& fileName);
    void Prepare();

    // Pressed by the buttons; public for the tests and the keyboard.
    void Next();
    void Previous();
    void EditPreviewRow(int row);
    QString Header() const;
    const EasyTagPlan& Plan() const { return m_plan; }
    const std::vector<FileResult>& Results() const { return m_results; }

    // Asks for the text file of the per-track page (a file dialog unless replaced by a test).
    std::function<QString()> chooseImportFile;
    std::function<void(const QString&)> inform;

protected:
    void done(int result) override;

private:
    void buildPages();
    void enterFieldPage(EasyField field);
    void storeFieldPage();
    void showPreview();
    void importText();
    void finish();
    QString transform(const QString& text) const;

    MainServices& m_services;
    TRegObject& m_settings;
    TagWriteOptions m_write;
    QStringList m_files;
    EasyTagPlan m_plan;
    std::vector<int> m_steps{0, 1};
    int m_position = 0;
    int m_stepCount = 0;
    std::vector<FileResult> m_results;
    EasyField m_pageField = EasyField::Artist;

    QLabel* m_header = nullptr;
    QStackedWidget* m_pages = nullptr;
    QListWidget* m_fieldList = nullptr;
    QCheckBox* m_saveV2 = nullptr;
    QCheckBox* m_saveV1 = nullptr;
    QCheckBox* m_useTrack = nullptr;
    struct Common {
        QLabel* label = nullptr;
        QComboBox* combo = nullptr;
        QCheckBox* same = nullptr;
    };
    std::vector<Common> m_common;
    QLabel* m_pageTitle = nullptr;
    QWidget* m_rowsHost = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    std::vector<QComboBox*> m_rowCombos;
    QTableWidget* m_preview = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_play = nullptr;
    QCheckBox* m_capitalize = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
};
