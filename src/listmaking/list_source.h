#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "tags/mp3/mp3_object.h"

class ListFieldSet;
class TParseObject;

// The rows a list is made of, one at a time: audio files from disk, or catalogue records. Each
// fills the placeholder object with its values.
class ListSource
{
public:
    virtual ~ListSource() = default;
    virtual int Count() const = 0;
    // The values of row i into object (cleared first); false with the reason when the row
    // cannot be read.
    virtual bool Load(int i, TParseObject& object, QString& error) = 0;
    // The fields its rows fill.
    virtual const ListFieldSet& Fields() const = 0;
    // Only these fields are needed (empty: all).
    void SetFields(QList<int> fields) { m_fields = std::move(fields); }
    const QList<int>& UsedFields() const { return m_fields; }

protected:
    QList<int> m_fields;
};

// Audio files read with their tags and stream, in the order given.
class FileListSource : public ListSource
{
public:
    FileListSource(QStringList files, TMP3Options options);
    int Count() const override { return int(m_files.size()); }
    const ListFieldSet& Fields() const override;
    bool Load(int i, TParseObject& object, QString& error) override;

private:
    QStringList m_files;
    TMP3Options m_options;
};
