#pragma once

#include <QVariant>

#include <vector>

enum class SettingKind { Bool, Int, String, Char, ReadOnlyString, Secret };

// One row of the options table (settings_options.h) as run-time data.
struct SettingOption
{
    SettingKind kind;
    const char* accessor; // the name of the typed getter without "Get"
    const char* group;
    const char* value;
    // bool for Bool, int for Int, QString for the text kinds (one character for Char).
    QVariant (*defaultValue)();
};

// Every option in table order.
const std::vector<SettingOption>& AllSettingOptions();
