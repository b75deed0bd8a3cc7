#pragma once

#include <QString>

// How a column's texts compare when the list is sorted by it.
enum class SortKind { Text, Number, Time };

SortKind SortKindOf(const QString& caption);

// The number a text starts with ("3,297 MB" -> 3.297, "05/12" -> 5.012, "" -> -1), so empty
// cells sort before every number.
double NumberSortKey(const QString& text);
// "m:ss" or "h:mm:ss" in seconds; -1 for an empty or malformed text.
double TimeSortKey(const QString& text);
