#pragma once

#include "base/batch/result.h"
#include "tagging/tag_writer.h"
#include "tools/encoding/encoding_fix.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class MainServices;
class TRegObject;
struct ExplorerToolRequest;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;

// "Fix text encoding": the Latin-1 texts of the files read again in the code page they were
// written in (guessed per file or chosen), shown old and new per file and field, and written as
// Unicode frames for the files left checked. Nothing is written before a preview of the current
// options, and a change of options asks for a new one.
class TfrmFixEncoding : public QDialog
{
    Q_OBJECT
public:
    TfrmFixEncoding(MainServices& services, TagWriteOptions write, QWidget* parent = nullptr);

    void AddFile(const QString& fileName) { m_files.append(fileName); }

    EncodingFixOptions Options() const;
    void SetGuess(bool guess);
    void SetCodePage(CodePage page);
    void SetRefreshID3v1(bool refresh);

    // Reads the files' tags and lists what the fix would change.
    void btnPreviewClick();
    QTreeWidget* PreviewList() const { return m_preview; }
    bool FixEnabled() const;
    // Writes the previewed changes of the checked files, then closes.
    void btnFixClick();
    const std::vector<FileResult>& Results() const { return m_results; }

    std::function<void(const QString& message)> inform;

private:
    void optionsChanged();

    MainServices& m_services;
    TagWriteOptions m_write;
    QStringList m_files;
    std::optional<EncodingFix> m_plan;
    std::vector<FileResult> m_results;
    QRadioButton* m_guess;
    QRadioButton* m_given;
    QComboBox* m_page;
    QRadioButton* m_keepV1;
    QRadioButton* m_refreshV1;
    QTreeWidget* m_preview;
    QLabel* m_summary;
    QPushButton* m_fix;
};

// Opens the tool on the files of a file list window; the rows of the files show their new
// texts afterwards.
void OpenFixEncoding(ExplorerToolRequest& request, const TRegObject& settings);
