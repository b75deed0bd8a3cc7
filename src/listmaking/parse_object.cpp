#include "listmaking/parse_object.h"

#include "listmaking/list_fields.h"
#include "tags/mp3/mp3_object.h"


namespace {


template <typename Row>
QString buildLine(TParseObject& object, const QList<Row>& rows, bool excludeEmpty)
{
    if (!excludeEmpty)
        object.FillUnknown();
    QString result;
    QString appendedSuffix; // the suffix the last contributing row appended
    for (const Row& row : rows) {
        const int index = ListFieldIndexOfName(row.value);
        if (index < 0 || (excludeEmpty && object.Value(index).isEmpty()))
            continue;
        const QLatin1StringView placeholder(ListFields()[index].placeholder);
        if (result.isEmpty()) {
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

void addTokens(const QString& text, QList<int>& fields)
{
    for (qsizetype open = text.indexOf('%'); open >= 0;) {
        const qsizetype close = text.indexOf('%', open + 1);
        if (close < 0)
            break;
        const int index = ListFieldIndexOfPlaceholder(QStringView(text).mid(open, close - open + 1));
        if (index >= 0 && !fields.contains(index))
            fields.append(index);
        open = index >= 0 ? text.indexOf('%', close + 1) : close;
    }
}

template <typename Row>
QList<int> fieldsUsedBy(const QList<Row>& rows)
{
    QList<int> fields;
    for (const Row& row : rows) {
        const int index = ListFieldIndexOfName(row.value);
        if (index >= 0 && !fields.contains(index))
            fields.append(index);
        addTokens(row.prefix, fields);
        addTokens(row.suffix, fields);
    }
    return fields;
}

} // namespace

QList<int> FieldsUsedBy(const QList<PlainRow>& rows)
{
    return fieldsUsedBy(rows);
}

QList<int> FieldsUsedBy(const QList<HtmlRow>& rows)
{
    return fieldsUsedBy(rows);
}

TParseObject::TParseObject() : m_unknown("Unknown")
{
    Clear();
}

void TParseObject::Clear()
{
    if (m_values.size() != qsizetype(ListFields().size())) {
        m_values = QStringList();
        m_values.resize(qsizetype(ListFields().size()));
        return;
    }
    for (QString& value : m_values)
        value = QString();
}

void TParseObject::LoadValues(const TMP3Object& file, const QString& fileName,
                              const QList<int>& fields)
{
    const auto& all = ListFields();
    if (fields.isEmpty()) {
        for (int i = 0; i < int(all.size()); ++i)
            m_values[i] = QString::fromStdString(all[i].value(file)).trimmed();
    } else {
        for (int i : fields)
            m_values[i] = QString::fromStdString(all[i].value(file)).trimmed();
    }
    const QString name = fileName.mid(fileName.lastIndexOf('/') + 1);
    m_values[ListFieldIndexOfPlaceholder(u"%FullFileName%")] = fileName;
    m_values[ListFieldIndexOfPlaceholder(u"%FileName%")] = name;
    m_values[ListFieldIndexOfPlaceholder(u"%Path%")] = fileName.left(fileName.size() - name.size());
}

void TParseObject::SetValue(int field, const QString& value)
{
    if (field >= 0 && field < m_values.size())
        m_values[field] = value;
}

void TParseObject::LoadSampleValues()
{
    const auto& fields = ListFields();
    for (int i = 0; i < m_values.size(); ++i)
        if (!IsFileNameField(i) && m_values[i].isEmpty())
            m_values[i] = QString::fromUtf8(fields[i].sample);
}

void TParseObject::FillUnknown()
{
    for (int i = 0; i < m_values.size(); ++i)
        if (!IsFileNameField(i) && m_values[i].isEmpty())
            m_values[i] = m_unknown;
}

void TParseObject::PadNumbers()
{
    static const int numbers[] = {ListFieldIndexOfPlaceholder(u"%CurrentTrack%"),
                                  ListFieldIndexOfPlaceholder(u"%MaxTrack%"),
                                  ListFieldIndexOfPlaceholder(u"%CurrentCD%"),
                                  ListFieldIndexOfPlaceholder(u"%MaxCD%")};
    for (int i : numbers)
        if (m_values[i].size() == 1)
            m_values[i].prepend('0');
}

bool TParseObject::HasValue(const QString& placeholder) const
{
    const int index = ListFieldIndexOfPlaceholder(placeholder);
    return index >= 0 && !m_values[index].isEmpty();
}

QString TParseObject::PlaceholderOf(const QString& fieldName)
{
    const int index = ListFieldIndexOfName(fieldName);
    return index < 0 ? QString() : QString::fromLatin1(ListFields()[index].placeholder);
}

QString TParseObject::Substitute(const QString& text, ValueEscaping escaping) const
{
    QString result;
    result.reserve(text.size() + 64);
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype open = text.indexOf('%', from);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf('%', open + 1);
        if (close < 0)
            break;
        const int index = ListFieldIndexOfPlaceholder(QStringView(text).mid(open, close - open + 1));
        if (index < 0) {
            // Not a placeholder: the "%" stands, and the next one may open a token.
            result += QStringView(text).mid(from, open + 1 - from);
            from = open + 1;
            continue;
        }
        result += QStringView(text).mid(from, open - from);
        result += escaping == ValueEscaping::Html ? HtmlEscaped(m_values[index]) : m_values[index];
        from = close + 1;
    }
    result += QStringView(text).mid(from);
    return result;
}

QString TParseObject::BuildLine(const QList<PlainRow>& rows, bool excludeEmpty)
{
    return buildLine(*this, rows, excludeEmpty);
}

QString TParseObject::BuildLine(const QList<HtmlRow>& rows, bool excludeEmpty)
{
    return buildLine(*this, rows, excludeEmpty);
}

QString TParseObject::HtmlCell(const HtmlRow& row, const QString& padding) const
{
    const QString placeholder = PlaceholderOf(row.value);
    QString content = "&nbsp;";
    if (!placeholder.isEmpty() && HasValue(placeholder))
        content = Substitute(row.prefix + placeholder + row.suffix, ValueEscaping::Html);
    return "<TD class=\"" + row.cssClass + "\">" + content + padding + "</TD>";
}

QString HtmlEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}
