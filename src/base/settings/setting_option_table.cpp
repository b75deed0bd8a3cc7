/*
 * Turns the option list into rows built once, on the first call. Each row's lambda recomputes its
 * default whenever it is called, and the matching defaultVariant overload chooses the QVariant
 * type.
 */
#include "base/settings/setting_option_table.h"

#include "base/settings/settings_defaults.h"
#include "base/settings/settings_options.h"

#include <QString>

namespace {

QVariant defaultVariant(bool value)
{
    return value;
}
QVariant defaultVariant(int value)
{
    return value;
}
QVariant defaultVariant(char value)
{
    return QString(QChar::fromLatin1(value));
}
// Without this overload a string literal would convert to bool ahead of QString, since a built-in
// conversion wins, and "zip" would become true.
QVariant defaultVariant(const char* value)
{
    return QString::fromUtf8(value);
}
QVariant defaultVariant(const QString& value)
{
    return value;
}

} // namespace

const std::vector<SettingOption>& AllSettingOptions()
{
#define ORVANE_OPTION_ROW(kind, Name, group, value, def)                                           \
    SettingOption{SettingKind::kind, #Name, group, value,                                          \
                  []() -> QVariant { return defaultVariant(def); }},
    static const std::vector<SettingOption> options = {ORVANE_SETTING_OPTIONS(ORVANE_OPTION_ROW)};
#undef ORVANE_OPTION_ROW
    return options;
}
