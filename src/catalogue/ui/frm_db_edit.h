#pragma once

#include "catalogue/record_edit.h"

#include <QDialog>
#include <QList>
#include <map>

class CatalogueDialogs;
class MainServices;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class TLabelledField;
class TRegObject;
class TdmOrvane;

// "Orvane - Database Items Editor": edits the catalogue records chosen in a catalogue window, one
// at a time, in tblDetail only; the audio files are not touched.
class TfrmDBEdit : public QDialog
{
    Q_OBJECT

public:
    // The record fields of the form.
    enum class Field {
        LeadArtist, ArtistSortOrder, FeaturedArtist, Title, TitleSortOrder, Subtitle, Album,
        AlbumSortOrder, Remix, Genre, Tempo, Mood, Rating, Track, Disc, ReleaseYear, Bpm,
        Bitrate, Frequency, SongLength,
    };

    TfrmDBEdit(MainServices& services, TRegObject& settings, TdmOrvane& catalogue,
               CatalogueDialogs& dialogs, QWidget* parent = nullptr);

    void AddRecord(qint64 recordId);
    // Fills the lists, reads the settings and loads the first record.
    void BeginEditing();
    bool Saved() const { return m_saved; }

    TLabelledField* FieldOf(Field field) const { return m_fields.at(field); }
    QCheckBox* chkSaveEnabled = nullptr;
    QCheckBox* chkCapitalize = nullptr;
    QCheckBox* chkAutoTrack = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClear = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* btnPrevious = nullptr;
    QPushButton* btnAll = nullptr;
    QPushButton* btnNext = nullptr;
    QLabel* lblRecord = nullptr;
    QLabel* lblFileName = nullptr;
    QLabel* lblEncoding = nullptr;
    QString TagState() const;
    int Current() const { return m_current; }

    // The commands of the bottom bar.
    bool SaveRecord();
    void Next();
    void Previous();
    void All();
    void ClearFields();

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void addField(Field field, TLabelledField* widget);
    void loadRecord();
    void setTagState(bool changed);
    void updateButtons();
    void transformOnLeave(TLabelledField* field);
    bool tagChanged() const;
    // Whether the editor may close: asks about unsaved changes.
    bool confirmClose();

    MainServices& m_services;
    TRegObject& m_settings;
    TdmOrvane& m_catalogue;
    CatalogueDialogs& m_dialogs;
    std::map<Field, TLabelledField*> m_fields;
    QProgressBar* m_progress = nullptr;
    QLabel* m_tagState = nullptr;
    QList<qint64> m_ids;
    int m_current = 0;
    int m_nextTrack = 0;
    int m_loaded = 0; // records loaded so far
    bool m_saved = false;
    bool m_loading = false;
    bool m_closeConfirmed = false;
};
