/*
 * Lists, deletes and renames the templates kept as files in one folder. A template's name is its
 * file name without the extension, and TemplatePath turns it back into the file that deleting and
 * renaming act on. When a system call fails, the Result carries the system's error text.
 */
#include "listmaking/template_folder.h"

#include "base/files/local_path.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

QStringList TemplateNames(const QString& folder, const QString& extension)
{
    QStringList names;
    // The name filter ignores case, so the extension is cut off by length: with ".ext", both
    // "a.ext" and "b.EXT" lose four characters.
    for (const QFileInfo& file :
         QDir(folder).entryInfoList({"*" + extension}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        names.append(file.fileName().chopped(extension.size()));
    return names;
}

QString TemplatePath(const QString& folder, const QString& name, const QString& extension)
{
    // A name that already ends in the extension, in any case, keeps it, so "a.ext" does not become
    // "a.ext.ext".
    const QString file = name.endsWith(extension, Qt::CaseInsensitive) ? name : name + extension;
    return QDir(folder).filePath(file);
}

bool IsTemplateName(const QString& name)
{
    return !name.trimmed().isEmpty() && !name.contains('/') && name != "." && name != "..";
}

Result DeleteTemplate(const QString& folder, const QString& name, const QString& extension)
{
    const QString path = TemplatePath(folder, name, extension);
    if (::unlink(LocalPath(path).c_str()) != 0)
        return Result::failure("Cannot delete the template " + path + ": " +
                               QString::fromLocal8Bit(std::strerror(errno)));
    return {};
}

Result RenameTemplate(const QString& folder, const QString& name, const QString& newName,
                      const QString& extension)
{
    // Compared with the listed names, case-sensitively, so renaming a template to its present name
    // is refused too.
    if (TemplateNames(folder, extension).contains(newName, Qt::CaseSensitive))
        return Result::failure("A template with the name\r\n\r\n  \"" + newName +
                               "\"\r\n\r\nalready exists.");
    if (!IsTemplateName(newName))
        return Result::failure("\"" + newName + "\" cannot be the name of a template.");
    // When link fails, unlink is not tried, so the old name stays.
    const QString from = TemplatePath(folder, name, extension);
    const QString to = TemplatePath(folder, newName, extension);
    // link + unlink: never replaces a file that appeared meanwhile.
    if (::link(LocalPath(from).c_str(), LocalPath(to).c_str()) != 0 ||
        ::unlink(LocalPath(from).c_str()) != 0)
        return Result::failure("Cannot rename the template " + from + ": " +
                               QString::fromLocal8Bit(std::strerror(errno)));
    return {};
}
