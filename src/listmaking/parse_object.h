#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class ListFieldSet;
class TMP3Object;

// A row of a plain text list or a file name: a field name (any other text adds nothing) with the
// texts around its value.
struct PlainRow
{
    QString value;
    QString prefix;
    QString suffix;
    bool operator==(const PlainRow&) const = default;
};

// A column of an HTML list: its field, style-sheet class, texts around the value and heading.
struct HtmlRow
{
    QString value;
    QString cssClass;
    QString prefix;
    QString suffix;
    QString name;
    bool operator==(const HtmlRow&) const = default;
};

// The fixed texts of one column's cells, made once for a whole list.
struct HtmlCellTexts
{
    HtmlCellTexts(const HtmlRow& row, const QString& padding);
    QString open;  // "<TD class=...>"
    QString close; // the padding and "</TD>"
    QString prefix, suffix;
    bool prefixHasFields, suffixHasFields;
};

// How values are written into a text: as they are, or escaped for HTML.
enum class ValueEscaping { None, Html };

// The placeholder object: one value per list field for the current file, the row line built from
// row definitions, HTML cells, and substitution of the placeholders in a text.
class TParseObject
{
public:
    // Over the fields of a kind of list: files (the default) or catalogue records.
    explicit TParseObject(const ListFieldSet& fields);
    TParseObject();

    // Every value empty (the unknown text stays).
    void Clear();
    // Only these fields are read (a list reads those its rows show; empty: all): clearing and
    // filling with the unknown text leave the others alone.
    void UseOnly(const QList<int>& fields) { m_used = fields; }
    void SetUnknownText(const QString& text) { m_unknown = text; }
    QString UnknownText() const { return m_unknown; }

    const ListFieldSet& Fields() const { return *m_fields; }

    // Every value from a file read with its tags and stream; the file-name fields from fileName.
    // With fields given, only those values are taken (a list needs only the fields it shows).
    void LoadValues(const TMP3Object& file, const QString& fileName,
                    const QList<int>& fields = {});
    // One value by field index (the catalogue's lists fill the object from records); Value
    // takes a valid index.
    void SetValue(int field, const QString& value);
    const QString& Value(int field) const { return m_values[field]; }
    // Empty values get the field's sample, or the unknown text, except fields that never do.
    void LoadSampleValues();
    void FillUnknown();
    // One-character track and CD numbers get a leading "0".
    void PadNumbers();

    bool HasValue(const QString& placeholder) const;
    // The placeholder of a field name (exact match), or empty.
    QString PlaceholderOf(const QString& fieldName) const;

    // Every placeholder in text (without regard to case) replaced by its value, in one pass: a
    // value that itself looks like a placeholder is written as it stands.
    QString Substitute(const QString& text, ValueEscaping escaping = ValueEscaping::None) const;

    // The row line, still holding placeholders. Without excludeEmpty, empty values are first
    // filled with the unknown text; with it, rows without a value are left out and of the last
    // row's suffix only its first character is kept. A list of files leaves out the texts around
    // its first row and rows that are no field; a list of records keeps them (its line style).
    QString BuildLine(const QList<PlainRow>& rows, bool excludeEmpty);
    QString BuildLine(const QList<HtmlRow>& rows, bool excludeEmpty);
    // The same with each row's field index looked up once (RowFields), for lines built file
    // after file.
    QString BuildLine(const QList<PlainRow>& rows, const QList<int>& rowFields, bool excludeEmpty);
    // One table cell: the row's texts around the value (values HTML-escaped), "&nbsp;" for none.
    QString HtmlCell(const HtmlRow& row, const QString& padding) const;
    // The cell appended to out, with the column's texts and field index made once.
    void AppendHtmlCell(QString& out, const HtmlCellTexts& column, int field) const;

private:
    // A text between placeholders (field -1) or a placeholder's field, as offsets into the text.
    struct Piece
    {
        qsizetype from;
        qsizetype length;
        int field;
    };
    QList<Piece> piecesOf(const QString& text) const;

    const ListFieldSet* m_fields;
    QStringList m_values;
    QString m_unknown;
    int m_fullFileName, m_fileName, m_path;
    // Texts already split into pieces: a list substitutes the same few lines file after file.
    mutable QHash<QString, QList<Piece>> m_pieces;
    // The texts substituted last and their pieces: a list substitutes a few lines again and
    // again, the same strings, found by their data without hashing them.
    struct Recent
    {
        QString text;
        QList<Piece> pieces;
    };
    mutable QList<Recent> m_recent;
    QList<int> m_used;
};

// The field index of each row (-1 for a row that is no field).
template <typename Row>
QList<int> RowFields(const QList<Row>& rows, const ListFieldSet& fields);

// The fields a list of these rows shows: the rows' own and those named in their texts.
QList<int> FieldsUsedBy(const QList<PlainRow>& rows, const ListFieldSet& fields);
QList<int> FieldsUsedBy(const QList<HtmlRow>& rows, const ListFieldSet& fields);

// A value made safe to stand in HTML text or an attribute.
QString HtmlEscaped(const QString& text);
