#pragma once

#include "explorer/quick_tag_values.h"

#include <QWidget>

#include <functional>

class MainServices;
class QCheckBox;
class QLabel;
class QPushButton;
class TLabelledComboBox;
class TLabelledEdit;
class TLabelledField;
class TLabelledTrack;
class TRegObject;

// The quick tag editor: the panel beside a file list that shows the common fields of the
// chosen row and writes the ones the user changed into that file.
class TframeQuickTagEditor : public QWidget
{
    Q_OBJECT
public:
    TframeQuickTagEditor(MainServices& services, TRegObject& settings, QWidget* parent = nullptr);
    ~TframeQuickTagEditor() override;

    void LoadSettings();
    void StoreSettings();
    // Fills the genre list and the completion lists from the catalogue's value histories.
    void FillLists();

    // Shows the file of a row; an unreadable file leaves the fields empty and disabled.
    void LoadFile(const QString& fileName, int rowIndex);
    // Empties and disables every field (no row chosen).
    void ClearFields();
    // Writes the changed fields into the file; false when nothing was written because of a
    // refusal or an error (the user has been told).
    bool ApplyTags();

    // Changes not applied yet ("Apply" is enabled).
    bool HasPendingChanges() const;
    QString FileName() const { return m_fileName; }
    int RowIndex() const { return m_rowIndex; }

    // How the editor tells the user things; the window gives its own (tests script it).
    std::function<void(const QString& text)> inform;

signals:
    // The file of this row was written (or a write was tried): its row is to be reloaded.
    void rowChanged(int rowIndex);
    // "Close" was pressed.
    void closeRequested();

private:
    QuickTagValues currentValues() const;
    void showValues(const QuickTagValues& values);
    void setFieldsEnabled(bool enabled);
    void updateApply();
    void updateV2Fields();
    void transformOnLeave(TLabelledField* field);
    void showCover(const QByteArray& bytes);
    QList<TLabelledField*> fields() const;

    MainServices& m_services;
    TRegObject& m_settings;
    QString m_fileName;
    int m_rowIndex = -1;
    QuickTagFile m_loaded;
    QuickTagValues m_shown;

    QLabel* m_fileLabel;
    QLabel* m_cover;
    TLabelledComboBox* m_title;
    TLabelledComboBox* m_artist;
    TLabelledComboBox* m_album;
    TLabelledComboBox* m_genre;
    TLabelledEdit* m_comment;
    TLabelledEdit* m_year;
    TLabelledComboBox* m_remix;
    TLabelledComboBox* m_subtitle;
    TLabelledTrack* m_track;
    TLabelledTrack* m_disc;
    QCheckBox* m_capitalize;
    QCheckBox* m_wordReplacer;
    QCheckBox* m_saveV1;
    QCheckBox* m_saveV2;
    QPushButton* m_apply;
    QPushButton* m_close;
};
