/*
 * Keeps the program's settings in an INI file through QSettings, finding groups and value names
 * without regard to case. A read first syncs with the file, then looks up the stored spelling and
 * converts the value; when the value is missing, the typed readers write their default to the
 * file, so even const getters can change it. Writes go to QSettings first and reach the file with
 * a flush, which lets list and reset operations store many values and flush once. Failures are not
 * thrown but left in m_lastError, which each public operation on the store clears at its start.
 * The macros at the end turn the option table into getters and setters.
 */
#include "base/settings/reg_object.h"

#include "base/files/program_folder.h"
#include "base/settings/setting_option_table.h"
#include "base/settings/settings_defaults.h"
#include "base/settings/settings_groups.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>

#include <limits>

namespace {

// The %1 in these texts is filled with the value's name, or in kNotAnInteger with the stored text
// itself.
const QString kInvalidDataType = QStringLiteral("Invalid data type for '%1'");
const QString kNotAnInteger = QStringLiteral("'%1' is not a valid integer value");
const QString kFailedToSetData = QStringLiteral("Failed to set data for '%1'");

// The store separates groups with "/", so value names carry "/" (and "%", to stay reversible)
// percent-encoded.
QString encodeName(const QString& name)
{
    // "%" must be encoded before "/": the other way round, the "%" of a fresh "%2F" would be
    // encoded again. "50%/a" becomes "50%25%2Fa".
    QString encoded = name;
    encoded.replace('%', "%25");
    encoded.replace('/', "%2F");
    return encoded;
}

QString decodeName(const QString& stored)
{
    // Undoes encodeName in the opposite order. A name that really is "%2F" is stored as "%252F";
    // decoding "%25" first would turn it into "%2F" and then wrongly into "/".
    QString decoded = stored;
    decoded.replace("%2F", "/", Qt::CaseInsensitive);
    decoded.replace("%25", "%");
    return decoded;
}

// The stored name equal to wanted: the exact spelling first, else the first one that differs
// only in case.
QString matchName(const QStringList& stored, const QString& wanted, bool encoded)
{
    // Value names are stored encoded and group names are not, hence the flag. Candidates are
    // decoded for the comparison but returned as stored, so the result can be used as a key
    // directly.
    const QString exact = encoded ? encodeName(wanted) : wanted;
    if (stored.contains(exact))
        return exact;
    for (const QString& candidate : stored) {
        const QString name = encoded ? decodeName(candidate) : candidate;
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    // Nothing matches: the wanted spelling is returned, encoded if need be, and a following write
    // creates the entry under it.
    return exact;
}

// An INI file keeps no integer types, so numbers read from it arrive as text; these types are met
// for values set by this process and not reread since.
bool isIntegerType(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// The stored value as a 32-bit integer: integers as they are, texts in decimal.
std::optional<int> integerOf(const QVariant& value)
{
    bool ok = false;
    if (isIntegerType(value)) {
        const qlonglong number = value.toLongLong(&ok);
        // Numbers outside int are refused rather than cut down: 3000000000 gives no value, not a
        // negative one.
        if (ok && number >= std::numeric_limits<int>::min() &&
            number <= std::numeric_limits<int>::max())
            return static_cast<int>(number);
        return std::nullopt;
    }
    if (value.typeId() == QMetaType::QString) {
        // The whole text must be a decimal number within int; "12px" and "0x10" give no value.
        const int number = value.toString().toInt(&ok, 10);
        if (ok)
            return number;
    }
    return std::nullopt;
}

// The stored value as text. An unquoted value with commas comes back from the file as a list.
std::optional<QString> textOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(", ");
    // A bool counts as an integer type here, so true becomes "1".
    if (isIntegerType(value))
        return QString::number(value.toLongLong());
    return std::nullopt;
}

bool isWidthGroup(const QString& group)
{
    // Only the last part counts, with either slash as separator: "List\width" is a width group,
    // "Width/List" is not.
    const QStringList parts = group.split(QRegularExpression("[/\\\\]"), Qt::SkipEmptyParts);
    return !parts.isEmpty() && parts.last().compare("Width", Qt::CaseInsensitive) == 0;
}

// Moves a damaged settings file aside so that nothing of it is lost; the path it now has, or
// empty when it could not be kept.
QString keepDamagedFile(const QString& filePath)
{
    QString target = filePath + ".damaged";
    // Looks for a free name, so copies kept earlier are not overwritten: ".damaged", then
    // ".damaged.1", ".damaged.2" and so on.
    for (int n = 1; QFile::exists(target); ++n)
        target = filePath + ".damaged." + QString::number(n);
    if (QFile::rename(filePath, target))
        return target;
    // Second way when renaming fails. The original must be gone as well for this to count as kept,
    // since the caller opens the same path again.
    if (QFile::copy(filePath, target) && QFile::remove(filePath))
        return target;
    return {};
}

// QFile reports rights for the owner and for the current user separately, so both pairs are needed
// for the comparison in flush to match a file that already has these rights.
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadUser | QFileDevice::WriteUser;

} // namespace

TRegObject::TRegObject() : TRegObject(GetSettingsFilePath()) {}

TRegObject::TRegObject(const QString& filePath) : m_filePath(filePath)
{
    open();
}

// Defined here because deleting the QSettings object needs its complete type, which this file
// includes.
TRegObject::~TRegObject() = default;

void TRegObject::open()
{
    // The status is checked straight after construction, so a file that cannot be parsed is
    // noticed before any value is read or written.
    m_settings = std::make_unique<QSettings>(m_filePath, QSettings::IniFormat);
    if (m_settings->status() == QSettings::FormatError) {
        // Let go of the file before it is moved; the next QSettings then starts on the same path.
        m_settings.reset();
        const QString kept = keepDamagedFile(m_filePath);
        m_settings = std::make_unique<QSettings>(m_filePath, QSettings::IniFormat);
        m_openError = "Error starting registry. Message: The settings file " + m_filePath +
                      " is damaged and could not be read. " +
                      (kept.isEmpty() ? QString("It could not be kept aside. ")
                                      : "It was kept as " + kept + ". ") +
                      "The default settings are used.";
    } else if (m_settings->status() == QSettings::AccessError) {
        // Here the file stays where it is, and m_settings remains set, so later calls still have
        // an object to work on.
        m_openError = "Error starting registry. Message: The settings file " + m_filePath +
                      " cannot be read. The default settings are used.";
    }
}

// Finds the stored spelling of a group path one level at a time. With "Main/Width" in the file,
// "main\WIDTH" gives "Main/Width"; a part that is not stored keeps the spelling asked for. It must
// be called with no group open on m_settings, because QSettings looks names up relative to the
// open group.
QString TRegObject::resolveGroup(const QString& group) const
{
    QString actual;
    const QStringList parts = group.split(QRegularExpression("[/\\\\]"), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        // On the first round actual is empty, which lists the groups at the top level.
        m_settings->beginGroup(actual);
        const QStringList children = m_settings->childGroups();
        m_settings->endGroup();
        const QString name = matchName(children, part, false);
        actual = actual.isEmpty() ? name : actual + '/' + name;
    }
    return actual;
}

// Returns the full path from the top level, with the value name in its encoded form. An empty
// group gives the bare key.
QString TRegObject::resolveKey(const QString& group, const QString& name) const
{
    const QString actualGroup = resolveGroup(group);
    m_settings->beginGroup(actualGroup);
    const QString key = matchName(m_settings->childKeys(), name, true);
    m_settings->endGroup();
    return actualGroup.isEmpty() ? key : actualGroup + '/' + key;
}

// An empty result means only that the value is absent; a value of an unsuitable type is returned,
// and the caller's conversion decides what to do with it.
std::optional<QVariant> TRegObject::readValue(const QString& group, const QString& name) const
{
    m_lastError.clear();
    // Picks up what another process wrote since the last operation.
    m_settings->sync();
    const QString key = resolveKey(group, name);
    if (!m_settings->contains(key))
        return std::nullopt;
    return m_settings->value(key);
}

// Changes the value in QSettings only and leaves m_lastError alone. Callers follow with flush,
// after one value or after many. As the key is resolved first, writing "volume" updates an
// existing "Volume" instead of adding a second entry.
void TRegObject::storeValue(const QString& group, const QString& name, const QVariant& value) const
{
    m_settings->setValue(resolveKey(group, name), value);
}

// Writes pending changes out and merges what others wrote. The name serves only for the error
// text, so callers that store several values pass a group or operation name.
bool TRegObject::flush(const QString& name) const
{
    // The rights are looked at after the sync, because the sync may be what creates the file.
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError) {
        m_lastError = kFailedToSetData.arg(name);
        return false;
    }
    // The file holds the catalogue's password: readable by its owner only.
    if (QFile::exists(m_filePath) && QFile::permissions(m_filePath) != kOwnerOnly)
        QFile::setPermissions(m_filePath, kOwnerOnly);
    return true;
}

void TRegObject::writeValue(const QString& group, const QString& name, const QVariant& value) const
{
    storeValue(group, name, value);
    // The result is dropped on purpose of simplicity for callers: a failure stays readable in
    // m_lastError.
    flush(name);
}

// The pattern the typed readers share: a missing value is written back as the default, while one
// of the wrong type yields the default, sets m_lastError and stays in the file untouched.
QString TRegObject::ReadStringSetting(const QString& group, const QString& name,
                                      const QString& defaultValue) const
{
    const auto stored = readValue(group, name);
    if (!stored) {
        // Runs after readValue has cleared m_lastError, so a failed write of the default is still
        // reported although the default is returned.
        writeValue(group, name, defaultValue);
        return defaultValue;
    }
    const auto text = textOf(*stored);
    if (!text) {
        m_lastError = kInvalidDataType.arg(name);
        return defaultValue;
    }
    return *text;
}

QChar TRegObject::ReadCharSetting(const QString& group, const QString& name,
                                  QChar defaultValue) const
{
    const auto stored = readValue(group, name);
    if (!stored) {
        writeValue(group, name, QString(defaultValue));
        return defaultValue;
    }
    const auto text = textOf(*stored);
    if (!text) {
        m_lastError = kInvalidDataType.arg(name);
        return defaultValue;
    }
    // An empty text (or one starting with half a character) has no usable first character.
    if (text->isEmpty() || text->front().isSurrogate())
        return defaultValue;
    // Only the first character counts: a stored "Tab" gives "T".
    return text->front();
}

int TRegObject::ReadIntegerSetting(const QString& group, const QString& name,
                                   int defaultValue) const
{
    const auto stored = readValue(group, name);
    if (!stored) {
        writeValue(group, name, defaultValue);
        return defaultValue;
    }
    // Text and integer types are both accepted, so a number reads the same before and after a
    // round trip through the file.
    const auto number = integerOf(*stored);
    if (!number) {
        m_lastError = kInvalidDataType.arg(name);
        return defaultValue;
    }
    return *number;
}

bool TRegObject::ReadBoolSetting(const QString& group, const QString& name, bool defaultValue) const
{
    const auto stored = readValue(group, name);
    if (!stored) {
        // Stored as 1 or 0, the same form WriteBoolSetting uses, since the text "true" would not
        // pass the number check below.
        writeValue(group, name, defaultValue ? 1 : 0);
        return defaultValue;
    }
    // Only numbers above zero mean true: 2 is true, 0 and -1 are false.
    if (isIntegerType(*stored))
        return stored->toLongLong() > 0;
    const auto text = textOf(*stored);
    if (!text)
        return false;
    bool ok = false;
    const int number = text->toInt(&ok, 10);
    if (!ok) {
        // Text such as "yes" gives the default, and the message quotes the stored text rather than
        // the value's name.
        m_lastError = kNotAnInteger.arg(*text);
        return defaultValue;
    }
    return number > 0;
}

void TRegObject::WriteStringSetting(const QString& group, const QString& name, const QString& value)
{
    // The write path does not clear an old error itself. Clearing it here makes m_lastError tell
    // about this write alone.
    m_lastError.clear();
    writeValue(group, name, value);
}

void TRegObject::WriteCharSetting(const QString& group, const QString& name, QChar value)
{
    m_lastError.clear();
    writeValue(group, name, QString(value));
}

void TRegObject::WriteIntegerSetting(const QString& group, const QString& name, int value)
{
    m_lastError.clear();
    writeValue(group, name, value);
}

void TRegObject::WriteBoolSetting(const QString& group, const QString& name, bool value)
{
    m_lastError.clear();
    writeValue(group, name, value ? 1 : 0);
}

// Appends "name=number" lines to what the caller's list already holds; it does not empty the list
// first.
void TRegObject::ReadLayoutList(const QString& group, QStringList& lines) const
{
    m_lastError.clear();
    m_settings->sync();
    // The argument is resolved before beginGroup takes effect, which resolveGroup relies on. Until
    // endGroup, keys are relative to this group and used in their stored, encoded form.
    m_settings->beginGroup(resolveGroup(group));
    const QStringList keys = m_settings->childKeys();
    for (const QString& key : keys) {
        const QString name = decodeName(key);
        if (name.isEmpty())
            continue;
        const auto number = integerOf(m_settings->value(key));
        if (!number) {
            // A value that is no number is skipped: the list view then uses its own default.
            m_lastError = kInvalidDataType.arg(name);
            continue;
        }
        lines.append(name + '=' + QString::number(*number));
    }
    m_settings->endGroup();
}

// Removes only the values directly in the group; its subgroups stay.
void TRegObject::ClearLayoutList(const QString& group)
{
    m_lastError.clear();
    const QString actualGroup = resolveGroup(group);
    m_settings->beginGroup(actualGroup);
    // A copy of the key list, so removing entries while walking it does no harm.
    const QStringList keys = m_settings->childKeys();
    for (const QString& key : keys)
        m_settings->remove(key);
    m_settings->endGroup();
    flush(group);
}

// Replaces the group's values with the given lines, so names no longer listed disappear. The first
// "=" splits a line, and a name therefore must not contain one. If a name comes twice, the later
// line wins, also when only the case differs.
void TRegObject::WriteLayoutList(const QString& group, const QStringList& lines)
{
    ClearLayoutList(group);
    // Used when a line has no readable number: in a width group "Title" and "Title=abc" are both
    // stored as 50, in other groups as 0, while "Title=120" gives 120.
    const int fallback = isWidthGroup(group) ? 50 : 0;
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf('=');
        const QString name = equals < 0 ? line : line.left(equals);
        if (name.isEmpty())
            continue;
        bool ok = false;
        // Without "=" ok stays false, so the 0 given here is not stored as such and the fallback
        // is taken.
        const int number = equals < 0 ? 0 : line.mid(equals + 1).toInt(&ok, 10);
        storeValue(group, name, ok ? number : fallback);
    }
    flush(group);
}

// Stores each name with its place in the list, counted from 0. An empty name is skipped but still
// uses up its place: A, empty, B gives A=0 and B=2.
void TRegObject::WriteOrderList(const QString& group, const QStringList& names)
{
    ClearLayoutList(group);
    for (int position = 0; position < names.size(); ++position)
        if (!names[position].isEmpty())
            storeValue(group, names[position], position);
    flush(group);
}

// The reverse lookup for lines like those of ReadLayoutList. Numbers are compared as text, so 5
// finds "Title=5" but not "Title=05"; the first match wins, and no match gives an empty name.
QString TRegObject::FindNameByValue(int number, const QStringList& lines)
{
    const QString wanted = QString::number(number);
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf('=');
        if (equals >= 0 && line.mid(equals + 1) == wanted)
            return line.left(equals);
    }
    return {};
}

// Puts the table's defaults and the view colours into QSettings and flushes once at the end, so
// one error report covers the whole reset.
void TRegObject::RestoreDefaults()
{
    m_lastError.clear();
    for (const SettingOption& option : AllSettingOptions()) {
        const QVariant value = option.defaultValue();
        switch (option.kind) {
        case SettingKind::Secret:
            // Goes on to the next option: a secret the user has stored survives the reset, and the
            // built-in one is not written.
            continue;
        case SettingKind::Bool:
            // Bools are stored as 1 or 0, as WriteBoolSetting does, so that ReadBoolSetting can
            // read them back from text.
            storeValue(option.group, option.value, value.toBool() ? 1 : 0);
            break;
        case SettingKind::Int:
            storeValue(option.group, option.value, value.toInt());
            break;
        default:
            storeValue(option.group, option.value, value.toString());
            break;
        }
    }
    // Standard views are reset even when nothing is stored for them; further views found in the
    // file are added, compared without case so that none is handled twice.
    QStringList views;
    for (const char* view : settings_groups::kStandardDBEViews)
        views.append(view);
    m_settings->beginGroup(resolveGroup(QString(settings_groups::kDBEViewPrefix)));
    for (const QString& view : m_settings->childGroups())
        if (!views.contains(view, Qt::CaseInsensitive))
            views.append(view);
    // The group must be closed before restoreViewColors runs, as storeValue resolves its path from
    // the top level.
    m_settings->endGroup();
    for (const QString& view : views)
        restoreViewColors(view);
    flush("RestoreDefaults");
}

// Only stores; the caller has to flush. The values must stay equal to the defaults in
// GetViewColorMethod and GetViewTagColor, or a reset view would differ from a new one.
void TRegObject::restoreViewColors(const QString& view)
{
    const QString group = settings_groups::kDBEViewPrefix + view + settings_groups::kColors;
    storeValue(group, settings_groups::kColorMethodValue, 0);
    for (const char* tagSet : settings_groups::kTagSetColorValues)
        storeValue(group, tagSet, ORVANE_DEFAULT_ROW_COLOR);
}

// Asking about an unknown view stores 0 for it and so creates its group, which RestoreDefaults
// then finds among the stored views.
int TRegObject::GetViewColorMethod(const QString& view) const
{
    return ReadIntegerSetting(settings_groups::kDBEViewPrefix + view + settings_groups::kColors,
                              settings_groups::kColorMethodValue, 0);
}

void TRegObject::SetViewColorMethod(const QString& view, int value)
{
    WriteIntegerSetting(settings_groups::kDBEViewPrefix + view + settings_groups::kColors,
                        settings_groups::kColorMethodValue, value);
}

int TRegObject::GetViewTagColor(const QString& view, const QString& tagSetValue) const
{
    return ReadIntegerSetting(settings_groups::kDBEViewPrefix + view + settings_groups::kColors,
                              tagSetValue, ORVANE_DEFAULT_ROW_COLOR);
}

// RestoreDefaults resets only the names in kTagSetColorValues; a colour saved under another name
// keeps its value.
void TRegObject::SetViewTagColor(const QString& view, const QString& tagSetValue, int value)
{
    WriteIntegerSetting(settings_groups::kDBEViewPrefix + view + settings_groups::kColors,
                        tagSetValue, value);
}

// Each of these macros writes the member functions for one table row. The row's default is handed
// over at every read, so it applies whenever the value is missing or unusable.
#define ORVANE_DEFINE_Bool(Name, group, value, def)                                                \
    bool TRegObject::Get##Name() const                                                             \
    {                                                                                              \
        return ReadBoolSetting(group, value, def);                                                 \
    }                                                                                              \
    void TRegObject::Set##Name(bool v)                                                             \
    {                                                                                              \
        WriteBoolSetting(group, value, v);                                                         \
    }
#define ORVANE_DEFINE_Int(Name, group, value, def)                                                 \
    int TRegObject::Get##Name() const                                                              \
    {                                                                                              \
        return ReadIntegerSetting(group, value, def);                                              \
    }                                                                                              \
    void TRegObject::Set##Name(int v)                                                              \
    {                                                                                              \
        WriteIntegerSetting(group, value, v);                                                      \
    }
// Makes a getter and no setter; the String macro builds on it and adds the setter.
#define ORVANE_DEFINE_ReadOnlyString(Name, group, value, def)                                      \
    QString TRegObject::Get##Name() const                                                          \
    {                                                                                              \
        return ReadStringSetting(group, value, def);                                               \
    }
// clang-format off
#define ORVANE_DEFINE_String(Name, group, value, def)                                              \
    ORVANE_DEFINE_ReadOnlyString(Name, group, value, def)                                          \
    void TRegObject::Set##Name(const QString& v)                                                   \
    {                                                                                              \
        WriteStringSetting(group, value, v);                                                       \
    }
// clang-format on
// A secret's built-in default is never written to the settings file: only a value the user sets
// is stored there.
#define ORVANE_DEFINE_Secret(Name, group, value, def)                                              \
    QString TRegObject::Get##Name() const                                                          \
    {                                                                                              \
        return readValue(group, value) ? ReadStringSetting(group, value, def) : QString(def);      \
    }                                                                                              \
    void TRegObject::Set##Name(const QString& v)                                                   \
    {                                                                                              \
        WriteStringSetting(group, value, v);                                                       \
    }
// The default is wrapped in QChar, so the table can give it as a plain character literal.
#define ORVANE_DEFINE_Char(Name, group, value, def)                                                \
    QChar TRegObject::Get##Name() const                                                            \
    {                                                                                              \
        return ReadCharSetting(group, value, QChar(def));                                          \
    }                                                                                              \
    void TRegObject::Set##Name(QChar v)                                                            \
    {                                                                                              \
        WriteCharSetting(group, value, v);                                                         \
    }
// Pastes the row's kind onto the macro name: Bool selects ORVANE_DEFINE_Bool. A new kind in the
// table needs a macro of that name here, otherwise the build fails.
#define ORVANE_DEFINE_OPTION(kind, Name, group, value, def)                                        \
    ORVANE_DEFINE_##kind(Name, group, value, def)

// Expands to complete function definitions, so no semicolon follows.
ORVANE_SETTING_OPTIONS(ORVANE_DEFINE_OPTION)
