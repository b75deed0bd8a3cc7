#pragma once

#include "base/batch/result.h"
#include "tagging/tag_writer.h"
#include "tools/tag_wipe.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <vector>

class MainServices;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;

// "Orvane - Tag Wipe Wizard": for each tag kind, leave it, remove it whole or remove chosen
// fields (one page of fields per kind), then wipe the files through the tag writer.
class TfrmTagWipeWizard : public QDialog
{
    Q_OBJECT
public:
    enum Page { SelectorPage = 0, ID3v1Page = 1, ID3v2Page = 2, Lyrics3Page = 3 };
    enum Kind { KindID3v1 = 0, KindID3v2 = 1, KindLyrics3 = 2 };

    TfrmTagWipeWizard(MainServices& services, TagWriteOptions write, QWidget* parent = nullptr);

    void AddFile(const QString& fileName) { m_files.append(fileName); }
    // Shows the selector page.
    void Prepare();

    // What the pages say now.
    TagWipeOptions Options() const;
    int CurrentPage() const;
    QString MainButtonText() const;
    bool MainButtonEnabled() const;

    // The controls as a user works them.
    void SetKindChecked(Kind kind, bool checked);
    void SetKindFieldSelection(Kind kind, bool fields);
    void SetFieldChecked(Page page, int entry, bool checked);
    void SelectAll();
    void Invert();
    void ClearAll();
    void btnNextClick();
    void btnPreviousClick();

    const std::vector<FileResult>& Results() const { return m_results; }

    // How the wizard tells; tests replace it.
    std::function<void(const QString& message)> inform;

private:
    QWidget* makeSelector();
    QWidget* makeFieldPage(const QString& heading, const QStringList& entries, QListWidget*& list);
    void updateSelector();
    void updateButtons();
    // The field pages in use, in the order ID3v1, ID3v2, Lyrics3.
    QList<int> fieldPages() const;
    QListWidget* listOf(int page) const;
    void wipe();

    MainServices& m_services;
    TagWriteOptions m_write;
    QStringList m_files;
    std::vector<FileResult> m_results;
    QStackedWidget* m_pages;
    QCheckBox* m_kinds[3] = {};
    QRadioButton* m_whole[3] = {};
    QRadioButton* m_fields[3] = {};
    QListWidget* m_lists[3] = {};
    QPushButton* m_previous;
    QPushButton* m_main;
};
