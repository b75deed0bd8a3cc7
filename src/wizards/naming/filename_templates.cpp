/*
 * Keeps single-line text formats as files in a folder, with the file name as the format's name.
 * Reading, saving, deleting and renaming put the template's present name through IsTemplateName
 * before they touch the folder. FindTemplateByFormat goes the other way, from a format to its
 * name, by reading the listed files one after another. Nothing is cached here, so a call sees the
 * folder as it is at that moment.
 */
#include "wizards/naming/filename_templates.h"

#include "base/files/atomic_file_write.h"
#include "base/files/bounded_file_read.h"
#include "base/files/program_folder.h"
#include "listmaking/template_folder.h"

#include <QDir>
#include <QFileInfo>

QString FilenameTemplateFolder()
{
    return GetProgramFolder() + "data/Templates/FN2TWiz/";
}

QStringList ListFilenameTemplates(const QString& folder)
{
    return TemplateNames(folder, QString());
}

Result ReadFilenameTemplate(const QString& folder, const QString& name, QString& format)
{
    const QString path = AddTrailingBackslash(folder) + name;
    if (!IsTemplateName(name) || !QFileInfo::exists(path))
        return Result::failure("File: " + AddTrailingBackslash(folder) + name + " not found!");
    const BoundedFileRead read = ReadRegularFile(path, kMegabyte);
    if (!read.ok)
        return Result::failure("Cannot read the template " + path + ": " + read.error);
    const qsizetype end = read.bytes.indexOf('\n');
    // A file holding %Artist%\r\nmore gives %Artist%: the cut at \n leaves the \r, which is then
    // dropped.
    QByteArray line = end < 0 ? read.bytes : read.bytes.left(end);
    if (line.endsWith('\r'))
        line.chop(1);
    format = QString::fromUtf8(line);
    return {};
}

Result SaveFilenameTemplate(const QString& folder, const QString& name, const QString& format)
{
    if (!IsTemplateName(name))
        return Result::failure("Error saving config!");
    // The folder may not exist yet; if it cannot be made, the write below fails and reports it.
    QDir().mkpath(folder);
    if (const QString error =
            WriteFileReplacing(AddTrailingBackslash(folder) + name, format.toUtf8() + "\r\n");
        !error.isEmpty())
        return Result::failure("Error saving config!\r\n\r\n" + error);
    return {};
}

Result DeleteFilenameTemplate(const QString& folder, const QString& name)
{
    if (!IsTemplateName(name) || !DeleteTemplate(folder, name, QString()))
        return Result::failure("Unable to delete Template!");
    return {};
}

Result RenameFilenameTemplate(const QString& folder, const QString& name, const QString& newName)
{
    if (!IsTemplateName(name) || !RenameTemplate(folder, name, newName, QString()))
        return Result::failure("Unable to rename Template!");
    return {};
}

QString FindTemplateByFormat(const QString& folder, const QString& format)
{
    for (const QString& name : ListFilenameTemplates(folder)) {
        QString stored;
        // A template that cannot be read is passed over and does not end the search.
        if (ReadFilenameTemplate(folder, name, stored) && stored == format)
            return name;
    }
    return {};
}
