/*
 * Turns template rows into list text in two steps: buildLine() joins the rows into a line of
 * placeholders, and Substitute() replaces these with the values of the current record. HTML cells
 * skip the first step and are put together from their column's fixed texts and the escaped value.
 * The values sit in one list indexed like the field set, and a negative index stands for a name or
 * token the set does not know.
 */
#include "listmaking/parse_object.h"

#include "listmaking/list_fields.h"
#include "tags/mp3/mp3_object.h"

#include <algorithm>

namespace {

// rowFields holds one entry for each row, taken from RowFields() on the same set. Unless the style
// wraps every row, the first contributing row gives its placeholder alone, without prefix and
// suffix. With excludeEmpty, three filled rows with no prefix and the suffix ", " give "%A%%B%,
// %C%,".
template <typename Row>
QString buildLine(TParseObject& object, const ListFieldSet& fields, const QList<Row>& rows,
                  const QList<int>& rowFields, bool excludeEmpty)
{
    if (!excludeEmpty)
        object.FillUnknown();
    const bool wrapEvery = fields.Style() == LineStyle::EveryRowWrapped;
    QString result;
    QString appendedSuffix; // the suffix the last contributing row appended
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        const int index = rowFields[r];
        if (excludeEmpty && (index < 0 || object.Value(index).isEmpty()))
            continue;
        const QString placeholder = index < 0 ? QString() : fields.At(index).placeholder;
        if (index < 0 && !wrapEvery)
            continue; // a row that is no field adds nothing to a list of files
        if (result.isEmpty() && !wrapEvery) {
            result = placeholder;
            appendedSuffix.clear();
        } else {
            result += row.prefix + placeholder + row.suffix;
            appendedSuffix = row.suffix;
        }
    }
    // The last row's suffix ends the line with its first character only (", " gives ",").
    if (excludeEmpty && appendedSuffix.size() > 1)
        result.chop(appendedSuffix.size() - 1);
    return result;
}

// Collects the known placeholders of text without duplicates. It has to find the same tokens as
// piecesOf(), or Substitute() would meet a field that was not loaded. In "100%%Title%" the pair
// "%%" is unknown, so its second sign is tried as the start of "%Title%".
void addTokens(const ListFieldSet& set, const QString& text, QList<int>& fields)
{
    for (qsizetype open = text.indexOf('%'); open >= 0;) {
        const qsizetype close = text.indexOf('%', open + 1);
        if (close < 0)
            break;
        const int index = set.IndexOfPlaceholder(QStringView(text).mid(open, close - open + 1));
        if (index >= 0 && !fields.contains(index))
            fields.append(index);
        open = index >= 0 ? text.indexOf('%', close + 1) : close;
    }
}

// Includes fields named only in a prefix or suffix. Rows that name no field give an empty list,
// which LoadValues() takes as all fields.
template <typename Row>
QList<int> fieldsUsedBy(const ListFieldSet& set, const QList<Row>& rows)
{
    QList<int> fields;
    for (const Row& row : rows) {
        const int index = set.IndexOfName(row.value);
        if (index >= 0 && !fields.contains(index))
            fields.append(index);
        addTokens(set, row.prefix, fields);
        addTokens(set, row.suffix, fields);
    }
    return fields;
}

// Copies stretches without special characters in one piece: for "A&B" it adds "A" and the entity
// at the sign, then "B" after the loop. from is the start of the part not yet copied.
void appendHtmlEscaped(QString& out, const QString& text)
{
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QLatin1StringView entity;
        switch (text[i].unicode()) {
        case '&':
            entity = QLatin1StringView("&amp;");
            break;
        case '<':
            entity = QLatin1StringView("&lt;");
            break;
        case '>':
            entity = QLatin1StringView("&gt;");
            break;
        case '"':
            entity = QLatin1StringView("&quot;");
            break;
        default:
            continue;
        }
        out += QStringView(text).mid(from, i - from);
        out += entity;
        from = i + 1;
    }
    if (from == 0 && out.isEmpty())
        out = text; // nothing to escape: the value is shared, not copied
    else
        out += QStringView(text).mid(from);
}

} // namespace

QList<int> FieldsUsedBy(const QList<PlainRow>& rows, const ListFieldSet& fields)
{
    return fieldsUsedBy(fields, rows);
}

QList<int> FieldsUsedBy(const QList<HtmlRow>& rows, const ListFieldSet& fields)
{
    return fieldsUsedBy(fields, rows);
}

// Unknown names keep their entry too, so that positions match those of rows.
template <typename Row>
QList<int> RowFields(const QList<Row>& rows, const ListFieldSet& fields)
{
    QList<int> indices;
    indices.reserve(rows.size());
    for (const Row& row : rows)
        indices.append(fields.IndexOfName(row.value));
    return indices;
}
// The template's body is only in this source, so others link against these two instantiations; a
// new row type needs its own.
template QList<int> RowFields(const QList<PlainRow>&, const ListFieldSet&);
template QList<int> RowFields(const QList<HtmlRow>&, const ListFieldSet&);

// Keeps a pointer to the set, which must therefore outlive the object.
TParseObject::TParseObject(const ListFieldSet& fields)
    : m_fields(&fields),
      m_unknown("Unknown"),
      m_fullFileName(fields.IndexOfPlaceholder(u"%FullFileName%")),
      m_fileName(fields.IndexOfPlaceholder(u"%FileName%")),
      m_path(fields.IndexOfPlaceholder(u"%Path%"))
{
    Clear();
}

// The first call sizes the list; later calls keep the size and drop the old values, touching only
// the fields in m_used when there are some.
void TParseObject::Clear()
{
    if (m_values.size() != qsizetype(m_fields->Count())) {
        m_values = QStringList();
        m_values.resize(qsizetype(m_fields->Count()));
        return;
    }
    const auto clear = [](QString& value) {
        if (!value.isNull())
            value = QString();
    };
    if (m_used.isEmpty())
        std::for_each(m_values.begin(), m_values.end(), clear);
    else
        for (int i : m_used)
            clear(m_values[i]);
}

void TParseObject::LoadValues(const TMP3Object& file, const QString& fileName,
                              const QList<int>& fields)
{
    if (fields.isEmpty()) {
        for (int i = 0; i < m_fields->Count(); ++i)
            m_values[i] = QString::fromStdString(FileFieldValue(i, file)).trimmed();
    } else {
        for (int i : fields)
            m_values[i] = QString::fromStdString(FileFieldValue(i, file)).trimmed();
    }
    // The file-name fields, unless the fields given leave them out.
    const auto wanted = [&fields](int index) {
        return index >= 0 && (fields.isEmpty() || fields.contains(index));
    };
    if (!wanted(m_fullFileName) && !wanted(m_fileName) && !wanted(m_path))
        return;
    // "/music/a.mp3" gives the name "a.mp3" and the path "/music/". Without a "/" lastIndexOf()
    // returns -1, so nameStart is 0 and the path is empty. These values replace what the loop
    // above stored.
    const qsizetype nameStart = fileName.lastIndexOf('/') + 1;
    m_values[m_fullFileName] = fileName;
    m_values[m_fileName] = fileName.mid(nameStart);
    m_values[m_path] = fileName.left(nameStart);
}

// A field outside the list is ignored, so the negative result of a failed lookup may be passed.
void TParseObject::SetValue(int field, const QString& value)
{
    if (field >= 0 && field < m_values.size())
        m_values[field] = value;
}

void TParseObject::LoadSampleValues()
{
    for (int i = 0; i < m_values.size(); ++i)
        if (m_fields->HasSample(i) && m_values[i].isEmpty())
            m_values[i] = m_fields->At(i).sample;
}

// Writes the unknown text into the values themselves, so tests for empty values belong before this
// call.
void TParseObject::FillUnknown()
{
    const auto fill = [this](int i) {
        if (!m_fields->NeverUnknown(i) && m_values[i].isEmpty())
            m_values[i] = m_unknown;
    };
    if (m_used.isEmpty())
        for (int i = 0; i < m_values.size(); ++i)
            fill(i);
    else
        std::for_each(m_used.begin(), m_used.end(), fill);
}

// Goes by length alone: "7" becomes "07", while "12" and an empty value stay.
void TParseObject::PadNumbers()
{
    for (int i : m_fields->Padded())
        if (m_values[i].size() == 1)
            m_values[i].prepend('0');
}

bool TParseObject::HasValue(const QString& placeholder) const
{
    const int index = m_fields->IndexOfPlaceholder(placeholder);
    return index >= 0 && !m_values[index].isEmpty();
}

QString TParseObject::PlaceholderOf(const QString& fieldName) const
{
    const int index = m_fields->IndexOfName(fieldName);
    return index < 0 ? QString() : m_fields->At(index).placeholder;
}

// Cuts text into literal pieces and fields and remembers the result. If %Title% is field 3,
// "a%Title%b" gives {0, 1, -1}, {0, 0, 3} and {8, 1, -1}. The method is const but changes both
// caches, so one object must not serve two threads at once.
QList<TParseObject::Piece> TParseObject::piecesOf(const QString& text) const
{
    // Compares buffers, not characters, so a text repeated for each record is found without
    // hashing. The stored copy keeps its buffer alive, so no other text can take the same address.
    for (const Recent& recent : m_recent)
        if (text.isSharedWith(recent.text))
            return recent.pieces;
    const auto remember = [this, &text](const QList<Piece>& pieces) {
        if (m_recent.size() >= 8)
            m_recent.removeFirst();
        m_recent.append({text, pieces});
        return pieces;
    };
    if (const auto found = m_pieces.constFind(text); found != m_pieces.cend())
        return remember(*found);
    // Emptying the whole cache at the limit bounds its memory; a dropped text is simply cut again.
    if (m_pieces.size() >= 1024)
        m_pieces.clear();
    QList<Piece> pieces;
    qsizetype from = 0;     // start of the text not yet taken
    qsizetype search = 0;   // where the next "%" may open a token
    while (search < text.size()) {
        const qsizetype open = text.indexOf('%', search);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf('%', open + 1);
        if (close < 0)
            break;
        const int index = m_fields->IndexOfPlaceholder(QStringView(text).mid(open, close - open + 1));
        if (index < 0) {
            // Not a placeholder: the "%" stands, and the next one may open a token.
            search = open + 1;
            continue;
        }
        if (open > from)
            pieces.append({from, open - from, -1});
        pieces.append({0, 0, index});
        from = search = close + 1;
    }
    if (from < text.size())
        pieces.append({from, text.size() - from, -1});
    m_pieces.insert(text, pieces);
    return remember(pieces);
}

// Only text is searched for placeholders, not the values put in, so a title holding "%Path%" stays
// as it is. With ValueEscaping::Html the values are escaped, while the template's own text passes
// through as markup.
QString TParseObject::Substitute(const QString& text, ValueEscaping escaping) const
{
    const QList<Piece> pieces = piecesOf(text);
    QString result;
    result.reserve(text.size() + 64);
    for (const Piece& piece : pieces) {
        if (piece.field < 0)
            result += QStringView(text).mid(piece.from, piece.length);
        else
            result += escaping == ValueEscaping::Html ? HtmlEscaped(m_values[piece.field])
                                                      : m_values[piece.field];
    }
    return result;
}

QString TParseObject::BuildLine(const QList<PlainRow>& rows, bool excludeEmpty)
{
    return buildLine(*this, *m_fields, rows, RowFields(rows, *m_fields), excludeEmpty);
}

QString TParseObject::BuildLine(const QList<HtmlRow>& rows, bool excludeEmpty)
{
    return buildLine(*this, *m_fields, rows, RowFields(rows, *m_fields), excludeEmpty);
}

// For callers that look up rowFields once for many records; the overloads above do so on each
// call.
QString TParseObject::BuildLine(const QList<PlainRow>& rows, const QList<int>& rowFields,
                                bool excludeEmpty)
{
    return buildLine(*this, *m_fields, rows, rowFields, excludeEmpty);
}

// The two flags let a prefix or suffix without "%" skip Substitute() for each cell.
HtmlCellTexts::HtmlCellTexts(const HtmlRow& row, const QString& padding)
    : open("<TD class=\"" + row.cssClass + "\">"),
      close(padding + "</TD>"),
      prefix(row.prefix),
      suffix(row.suffix),
      prefixHasFields(row.prefix.contains('%')),
      suffixHasFields(row.suffix.contains('%'))
{
}

QString TParseObject::HtmlCell(const HtmlRow& row, const QString& padding) const
{
    QString cell;
    AppendHtmlCell(cell, HtmlCellTexts(row, padding), m_fields->IndexOfName(row.value));
    return cell;
}

// An empty or unknown field gives a non-breaking space without prefix and suffix, but the column's
// padding still follows. out is appended to, so one string can take a whole table row.
void TParseObject::AppendHtmlCell(QString& out, const HtmlCellTexts& column, int field) const
{
    out += column.open;
    if (field < 0 || m_values[field].isEmpty()) {
        out += QLatin1StringView("&nbsp;");
    } else {
        // The row's own texts may name other fields too.
        out += column.prefixHasFields ? Substitute(column.prefix, ValueEscaping::Html)
                                      : column.prefix;
        appendHtmlEscaped(out, m_values[field]);
        out += column.suffixHasFields ? Substitute(column.suffix, ValueEscaping::Html)
                                      : column.suffix;
    }
    out += column.close;
}

QString HtmlEscaped(const QString& text)
{
    QString out;
    appendHtmlEscaped(out, text);
    return out;
}

TParseObject::TParseObject() : TParseObject(FileListFields())
{
}
