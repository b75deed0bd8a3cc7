/*
 * Holds the fields of one kind of list and finds them by name or placeholder. A field's index is
 * its position in the vector given to the constructor, and the lookup tables and per-field flags
 * built there all use it.
 */
#include "listmaking/list_field_set.h"

ListFieldSet::ListFieldSet(std::vector<Field> fields, Rules rules)
    : m_fields(std::move(fields)), m_style(rules.lineStyle)
{
    for (int i = 0; i < Count(); ++i) {
        const std::size_t length = std::size_t(m_fields[std::size_t(i)].placeholder.size());
        if (m_byLength.size() <= length)
            m_byLength.resize(length + 1);
        // Grouping indexes by placeholder length lets a lookup compare only tokens of equal
        // length.
        m_byLength[length].push_back(i);
        m_byName.insert(m_fields[std::size_t(i)].name, i);
        m_neverUnknown.push_back(rules.neverUnknown.contains(m_fields[std::size_t(i)].placeholder));
        m_hasSample.push_back(!rules.noSample.contains(m_fields[std::size_t(i)].placeholder));
    }
    // Must follow the loop above, because IndexOfPlaceholder() searches the table filled there.
    // Placeholders that match no field are skipped.
    for (const QString& placeholder : rules.padded)
        if (const int index = IndexOfPlaceholder(placeholder); index >= 0)
            m_padded.append(index);
}

int ListFieldSet::IndexOfName(const QString& name) const
{
    return m_byName.value(name, -1);
}

int ListFieldSet::IndexOfPlaceholder(QStringView placeholder) const
{
    const std::size_t length = std::size_t(placeholder.size());
    if (length >= m_byLength.size())
        return -1;
    for (int i : m_byLength[length])
        if (placeholder.compare(m_fields[std::size_t(i)].placeholder, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList ListFieldSet::SortedNames() const
{
    QStringList names;
    for (const Field& field : m_fields)
        names.append(field.name);
    names.sort(Qt::CaseInsensitive);
    return names;
}
