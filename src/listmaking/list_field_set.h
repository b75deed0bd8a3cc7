#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// How a row line joins its rows: a list of files leaves out the texts around the first
// contributing row; a list of catalogue records puts every row's texts around its value.
enum class LineStyle { FirstRowBare, EveryRowWrapped };

// The fields a kind of list knows: their names (as the user picks them and templates store
// them), placeholder tokens and sample values, and the rules that differ between kinds.
class ListFieldSet
{
public:
    struct Field
    {
        QString name;
        QString placeholder;
        QString sample;
    };
    struct Rules
    {
        QStringList neverUnknown;  // placeholders never filled with the unknown text
        QStringList noSample;      // placeholders that get no sample value
        QStringList padded;        // placeholders of numbers padded to two digits
        LineStyle lineStyle = LineStyle::FirstRowBare;
    };

    ListFieldSet(std::vector<Field> fields, Rules rules);

    int Count() const { return int(m_fields.size()); }
    const Field& At(int index) const { return m_fields[std::size_t(index)]; }
    // The index of a field name (exact, case-sensitive), or -1.
    int IndexOfName(const QString& name) const;
    // The index of a placeholder token (without regard to case), or -1. Allocates nothing.
    int IndexOfPlaceholder(QStringView placeholder) const;
    bool NeverUnknown(int index) const { return m_neverUnknown[std::size_t(index)]; }
    bool HasSample(int index) const { return m_hasSample[std::size_t(index)]; }
    const QList<int>& Padded() const { return m_padded; }
    LineStyle Style() const { return m_style; }
    // The field names in alphabetical order, as the wizards offer them.
    QStringList SortedNames() const;

private:
    std::vector<Field> m_fields;
    QHash<QString, int> m_byName;
    std::vector<std::vector<int>> m_byLength;
    std::vector<bool> m_neverUnknown;
    std::vector<bool> m_hasSample;
    QList<int> m_padded;
    LineStyle m_style;
};
