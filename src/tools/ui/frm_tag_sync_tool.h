#pragma once

#include "base/batch/result.h"
#include "tagging/tag_writer.h"
#include "tools/tag_sync.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <vector>

class MainServices;
class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QRadioButton;

// "Orvane - TAG Synchronization Tool": copies ID3v1 into ID3v2 or the other way round for the
// files it was given, with the choice of how existing tags are treated and which fields go.
class TfrmTagSyncTool : public QDialog
{
    Q_OBJECT
public:
    TfrmTagSyncTool(MainServices& services, TagWriteOptions write, QWidget* parent = nullptr);

    void AddFile(const QString& fileName) { m_files.append(fileName); }

    TagSyncOptions Options() const;
    void SetSyncMode(int index);
    void SetExistingTags(int index);
    void SetCustom(bool custom);
    void SetFieldChecked(int entry, bool checked);
    void SetCapitalizer(bool on);
    bool OkEnabled() const;

    // Copies for every file, then closes.
    void btnOkClick();
    const std::vector<FileResult>& Results() const { return m_results; }

    std::function<void(const QString& message)> inform;

private:
    void updateOk();

    MainServices& m_services;
    TagWriteOptions m_write;
    QStringList m_files;
    std::vector<FileResult> m_results;
    QComboBox* m_mode;
    QComboBox* m_existing;
    QRadioButton* m_all;
    QRadioButton* m_custom;
    QListWidget* m_fields;
    QCheckBox* m_capitalizer;
    QPushButton* m_ok;
};
