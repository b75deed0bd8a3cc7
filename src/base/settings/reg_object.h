#pragma once

#include "base/settings/settings_options.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class QSettings;

// The settings store: typed access to the per-user settings file (INI format) with the reading
// rules of the program. Nothing is cached here: every read asks the store and every write reaches
// the file at once, so two instances never disagree.
//
// Groups are paths below the settings root, separated by "/" or "\". Group and value names
// compare without regard to case; a write replaces the stored value whatever case it was stored
// under.
//
// A read never fails for lack of a value: an absent value is written with its default and the
// default is returned. A value that cannot be read as its kind is left as it is, the default is
// returned and LastError() holds the reason ("Invalid data type for '%s'", "'%s' is not a valid
// integer value"). A write that does not reach the file leaves "Failed to set data for '%s'".
class TRegObject
{
public:
    // The settings file of the Orvane home (GetSettingsFilePath()).
    TRegObject();
    // An explicit settings file, for tests and tools.
    explicit TRegObject(const QString& filePath);
    ~TRegObject();
    TRegObject(const TRegObject&) = delete;
    TRegObject& operator=(const TRegObject&) = delete;

    QString FilePath() const { return m_filePath; }
    // Empty unless the store could not be opened as it was: a damaged file is moved aside (kept
    // as "<file>.damaged") and the defaults are used; the text says so, for the caller to show.
    QString OpenError() const { return m_openError; }
    // The reason the last operation fell back or failed; empty when it succeeded.
    QString LastError() const { return m_lastError; }

    QString ReadStringSetting(const QString& group, const QString& name,
                              const QString& defaultValue) const;
    // The first character of the stored string; the default when the string is empty.
    QChar ReadCharSetting(const QString& group, const QString& name, QChar defaultValue) const;
    int ReadIntegerSetting(const QString& group, const QString& name, int defaultValue) const;
    // Strings are read as decimal integers and integers are true when greater than 0; any other
    // kind of stored data (binary) reads as false.
    bool ReadBoolSetting(const QString& group, const QString& name, bool defaultValue) const;

    void WriteStringSetting(const QString& group, const QString& name, const QString& value);
    void WriteCharSetting(const QString& group, const QString& name, QChar value);
    void WriteIntegerSetting(const QString& group, const QString& name, int value);
    void WriteBoolSetting(const QString& group, const QString& name, bool value);

    // Appends "name=value" for every value of the group in the store's order.
    void ReadLayoutList(const QString& group, QStringList& lines) const;
    // Replaces the group's values by the "name=value" lines; a value that is not a decimal
    // integer is stored as 0, or as 50 in a Width group.
    void WriteLayoutList(const QString& group, const QStringList& lines);
    // Replaces the group's values by the names with their 0-based positions.
    void WriteOrderList(const QString& group, const QStringList& names);
    // Deletes every value of the group (its subgroups stay).
    void ClearLayoutList(const QString& group);
    // The name of the first "name=value" line whose value text is number in decimal; else empty.
    static QString FindNameByValue(int number, const QStringList& lines);

    // Writes the default of every option back (layout lists and the database password stay).
    void RestoreDefaults();

    // Row colours of a Database Explorer view (group "DBE/View/<view>/Colors").
    int GetViewColorMethod(const QString& view) const;
    void SetViewColorMethod(const QString& view, int value);
    // tagSetValue is one of settings_groups::kTagSetColorValues.
    int GetViewTagColor(const QString& view, const QString& tagSetValue) const;
    void SetViewTagColor(const QString& view, const QString& tagSetValue, int value);

    // One getter and one setter per option of settings_options.h (no setter for the options the
    // installation writes).
#define ORVANE_DECLARE_Bool(Name)                                                                  \
    bool Get##Name() const;                                                                        \
    void Set##Name(bool value);
#define ORVANE_DECLARE_Int(Name)                                                                   \
    int Get##Name() const;                                                                         \
    void Set##Name(int value);
#define ORVANE_DECLARE_String(Name)                                                                \
    QString Get##Name() const;                                                                     \
    void Set##Name(const QString& value);
#define ORVANE_DECLARE_Secret(Name) ORVANE_DECLARE_String(Name)
#define ORVANE_DECLARE_ReadOnlyString(Name) QString Get##Name() const;
#define ORVANE_DECLARE_Char(Name)                                                                  \
    QChar Get##Name() const;                                                                       \
    void Set##Name(QChar value);
#define ORVANE_DECLARE_OPTION(kind, Name, group, value, def) ORVANE_DECLARE_##kind(Name)
    ORVANE_SETTING_OPTIONS(ORVANE_DECLARE_OPTION)
#undef ORVANE_DECLARE_OPTION
#undef ORVANE_DECLARE_Char
#undef ORVANE_DECLARE_ReadOnlyString
#undef ORVANE_DECLARE_Secret
#undef ORVANE_DECLARE_String
#undef ORVANE_DECLARE_Int
#undef ORVANE_DECLARE_Bool

private:
    void open();
    QString resolveGroup(const QString& group) const;
    QString resolveKey(const QString& group, const QString& name) const;
    std::optional<QVariant> readValue(const QString& group, const QString& name) const;
    // Stores without flushing; flush() ends a group of writes.
    void storeValue(const QString& group, const QString& name, const QVariant& value) const;
    bool flush(const QString& name) const;
    void writeValue(const QString& group, const QString& name, const QVariant& value) const;
    void restoreViewColors(const QString& view);

    QString m_filePath;
    QString m_openError;
    mutable QString m_lastError;
    std::unique_ptr<QSettings> m_settings;
};
