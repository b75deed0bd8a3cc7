#pragma once

#include <QString>
#include <QStringView>

#include <functional>
#include <string>
#include <vector>

class TMP3Object;

// One field a list or a file name can show: the name the user picks, its placeholder token, its
// value in an audio file and the sample shown in previews without a file (empty: none).
struct ListField
{
    const char* name;
    const char* placeholder;
    std::function<std::string(const TMP3Object&)> value;
    const char* sample;
};

// The 56 fields, in the order of substitution and of every walk over them.
const std::vector<ListField>& ListFields();
// The index of a field name (exact, case-sensitive), or -1.
int ListFieldIndexOfName(const QString& name);
// The index of a placeholder token (without regard to case), or -1.
int ListFieldIndexOfPlaceholder(QStringView placeholder);
// Fields taken from the file name rather than the tags: never filled with the unknown text.
bool IsFileNameField(int index);
