#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TMP3Object;

// The kind of rows a list shows: files read from disk, or catalogue records filled by caption.
enum class TLvMode { lmMP3E = 0, lmDBE = 1 };

// The text of one cell and whether its value was taken from the ID3v1 tag.
struct ColumnValue
{
    QString caption;
    QString text;
    bool fromID3v1 = false;
};

// "None", or "2", "1", "L" joined in this order.
QString TagSetText(bool hasID3v2, bool hasID3v1, bool hasLyrics3);

// The captions every file row can fill, in the order rows are filled.
const QStringList& FileColumnCaptions();
// The captions a catalogue row can fill.
const QStringList& CatalogueColumnCaptions();
// The columns shown first in a new user's file list, in order.
const QStringList& DefaultFileColumns();

// Receives one value: the list column it goes to, its text and whether it came from ID3v1.
using ColumnSink = std::function<void(int column, const QString& text, bool fromID3v1)>;

// Computes the values of the file columns that are list columns: columnOf[i] is the list column
// of FileColumnCaptions()[i], or -1. Values go to sink in FileColumnCaptions order.
void FileColumnValues(const TMP3Object& file, const std::vector<int>& columnOf,
                      const ColumnSink& sink);

// The values of every file column except "Path" and "Filename", in FileColumnCaptions order,
// from an object that has read the file. "Pics" is left out when the file has no pictures.
std::vector<ColumnValue> FileColumnValues(const TMP3Object& file);
