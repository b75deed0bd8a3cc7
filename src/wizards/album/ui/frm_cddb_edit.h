#pragma once

#include "wizards/album/album_rows.h"

#include <QDialog>
#include <functional>
#include <optional>

class MainServices;
class QCheckBox;
class TLabelledComboBox;
class TLabelledEdit;
class TLabelledMaskEdit;

// The CD database wizard's "Edit Track": one row of the track list corrected by hand. The texts
// offer the catalogue's value histories; the year and the tempo are taken only with their save
// boxes checked; leaving a text passes it through the text transforms while "Capitalizer" is on.
class TfrmCDDBEdit : public QDialog
{
    Q_OBJECT
public:
    TfrmCDDBEdit(MainServices& services, const AlbumRow& row, bool capitalizer,
                 QWidget* parent = nullptr);

    // The row as the form holds it (year and BPM empty unless saved).
    AlbumRow Row() const;
    bool Capitalizer() const;

    // Replaceable for tests: the BPM counter, giving a tempo or nothing when cancelled.
    std::function<std::optional<QString>()> countBPM;

    TLabelledComboBox* Artist() const { return m_texts[0]; }
    TLabelledEdit* Year() const { return m_year; }
    TLabelledMaskEdit* BPM() const { return m_bpm; }
    TLabelledComboBox* Genre() const { return m_genre; }

private:
    MainServices& m_services;
    AlbumRow m_row;
    TLabelledComboBox* m_texts[5];
    TLabelledEdit* m_year;
    TLabelledComboBox* m_genre;
    TLabelledMaskEdit* m_bpm;
    QCheckBox* m_capitalizer;
};
