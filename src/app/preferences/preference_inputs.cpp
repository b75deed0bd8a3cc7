/*
 * Supplies and checks inputs for the Preferences: the replacement character for file names, the
 * folders of removable media and the installed skins. Media folders come from the mounted volumes
 * and from /etc/fstab; both go through the same removable test and slash rule, then are merged
 * into one list.
 */
#include "app/preferences/preference_inputs.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStorageInfo>

namespace {

constexpr char kEmptyReplacement[] =
    "This filed cannot be an empty. Please enter another character.";
constexpr char kIllegalReplacement[] =
    "Illegal charachter.\r\n\r\nThe following charcters cant be used:\r\n\\ / : * ? < > "
    "|\r\n\r\nPlease enter another character";
constexpr char kIllegalChars[] = "\\/:*?<>|";

QString withSlash(QString folder)
{
    // One spelling for each folder lets sortedUnique recognise the same folder from both sources.
    if (!folder.endsWith('/'))
        folder += '/';
    return folder;
}

// Device or mount point of a removable medium: an optical drive, or a folder below the
// places desktops mount media in.
bool removable(const QString& device, const QString& mountPoint)
{
    return device.startsWith("/dev/sr") || device.startsWith("/dev/cdrom") ||
           device.startsWith("/dev/dvd") || mountPoint.startsWith("/media/") ||
           mountPoint.startsWith("/run/media/");
}

// Mount tables escape spaces and other bytes as \ooo.
QString unescapeMountField(const QString& field)
{
    QString out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        bool ok = false;
        // The three digits are octal: in "/media/My\040Disc" the 040 is 32, a space, which gives
        // "/media/My Disc".
        const int code = field[i] == '\\' ? field.mid(i + 1, 3).toInt(&ok, 8) : 0;
        // Three characters must follow the backslash, so a cut-off "\04" at the end is copied as
        // it stands.
        if (ok && i + 3 < field.size()) {
            out += QChar(code);
            // Skips the digits; the loop's own step passes the backslash.
            i += 3;
            continue;
        }
        out += field[i];
    }
    return out;
}

QStringList sortedUnique(QStringList folders)
{
    folders.sort();
    folders.removeDuplicates();
    return folders;
}

} // namespace

QString IllegalCharReplacementProblem(const QString& text)
{
    if (text.isEmpty())
        return kEmptyReplacement;
    // Only the first character is tested. It exists because empty text has already returned.
    if (QString(kIllegalChars).contains(text.at(0)))
        return kIllegalReplacement;
    return {};
}

QStringList RemovableMediaFoldersFromMountTable(const QString& table)
{
    QStringList folders;
    for (const QString& line : table.split('\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith('#'))
            continue;
        const QStringList fields = trimmed.split(QRegularExpression("\\s+"));
        if (fields.size() < 2)
            continue;
        // Unescaping has to wait until the line is split, or a space in a folder name would cut
        // the field in two.
        const QString mountPoint = unescapeMountField(fields[1]);
        // Entries such as swap have no path as mount point and drop out here.
        if (mountPoint.startsWith('/') && removable(fields[0], mountPoint))
            folders.append(withSlash(mountPoint));
    }
    return sortedUnique(folders);
}

QStringList RemovableMediaFolders()
{
    QStringList folders;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString device = QString::fromLocal8Bit(volume.device());
        if (removable(device, volume.rootPath()))
            folders.append(withSlash(volume.rootPath()));
    }
    QFile fstab("/etc/fstab");
    // If the table cannot be opened, the mounted folders are still returned.
    if (fstab.open(QIODevice::ReadOnly))
        folders += RemovableMediaFoldersFromMountTable(QString::fromLocal8Bit(fstab.readAll()));
    // A disc that is mounted and also listed in fstab was added twice, so the joined list is
    // cleaned again.
    return sortedUnique(folders);
}

std::vector<SkinEntry> InstalledSkins(const QString& folder)
{
    // The default skin comes first and is listed without checking that a file exists.
    std::vector<SkinEntry> skins = {{"default.skn", "<DEFAULT>"}};
    const QStringList files =
        QDir(folder).entryList({"*.skn"}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& file : files) {
        // It is already in the list, so a file of that name in any case is passed over.
        if (file.compare("default.skn", Qt::CaseInsensitive) == 0)
            continue;
        QFile skin(QDir(folder).filePath(file));
        if (!skin.open(QIODevice::ReadOnly))
            continue;
        // Three and three unused bytes, then the name up to a 0 byte.
        const QByteArray head = skin.read(6 + 256);
        // The search starts at byte 6, so zeros in the first six bytes do not end the name. A 0 at
        // byte 13 gives a name of 7 characters; without a 0 in the bytes read, the file is left
        // out.
        const qsizetype end = head.indexOf('\0', 6);
        if (head.size() < 6 || end < 0)
            continue;
        skins.push_back({file, QString::fromLatin1(head.mid(6, end - 6))});
    }
    return skins;
}
