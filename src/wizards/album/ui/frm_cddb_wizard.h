#pragma once

#include "tagging/tag_writer.h"
#include "wizards/album/album_rows.h"
#include "wizards/album/disc_lookup.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <vector>

class MainServices;
class TRegObject;
class TfrmCDDBEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;

// The CD database wizard: the album's TOC from the files' lengths or an audio CD, looked up in
// MusicBrainz or a CDDB server (the other is asked when the first finds nothing), the tracks
// shown for correction, and Finish writing them into the files, the n-th file taking track n.
class TfrmCDDBWizard : public QDialog
{
public:
    TfrmCDDBWizard(MainServices& services, TRegObject& settings, TagWriteOptions write,
                   QWidget* parent = nullptr);

    void Prepare();
    void AddFile(const QString& fileName, int rowIndex);

    void Next();
    void Previous();
    void Finish();
    void EditTrack(int row);
    int Step() const { return m_step; }
    QTableWidget* Tracks() const { return m_tracks; }
    const std::vector<FileResult>& Results() const { return m_results; }

    // Replaceable for tests: the boxes and the choice among several matches (-1: none).
    std::function<void(const QString&)> showError;
    std::function<int(const std::vector<DiscInfo>&)> chooseMatch;
    // Shows the track's editor; true when the user took its values.
    std::function<bool(TfrmCDDBEdit& editor)> editTrack;

private:
    void fill(const DiscInfo& disc);
    QString transform(const QString& text) const;
    std::vector<AlbumRow> rows() const;

    MainServices& m_services;
    TRegObject& m_settings;
    TagWriteOptions m_write;
    QStringList m_files;
    QList<int> m_rowIndexes;
    int m_step = 1;
    std::vector<FileResult> m_results;

    QStackedWidget* m_pages = nullptr;
    QRadioButton* m_fromFiles = nullptr;
    QRadioButton* m_fromCd = nullptr;
    QComboBox* m_service = nullptr;
    QCheckBox* m_capitalizer = nullptr;
    QCheckBox* m_wordReplacer = nullptr;
    QTableWidget* m_tracks = nullptr;
    QPushButton* m_editTrack = nullptr;
    QComboBox* m_album = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_finish = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_stepLabel = nullptr;
    QLabel* m_status = nullptr;
};
