/*
 * Puts the template parsers and renderers to work on files. Reading loads the whole file into
 * memory under a size limit and then parses it, while writing renders the whole template first and
 * then replaces the file in one call. Failures of either step come back as a Result whose text
 * names the file.
 */
#include "listmaking/list_templates.h"

#include "base/files/atomic_file_write.h"
#include "base/files/bounded_file_read.h"

namespace {

constexpr qint64 kMaxTemplateBytes = 16 * kMegabyte;

// Compares without regard to case and adds rather than replaces: with ".hmt", "LIST.HMT" stays,
// while "list.txt" becomes "list.txt.hmt".
QString withExtension(const QString& name, const QString& extension)
{
    return name.endsWith(extension, Qt::CaseInsensitive) ? name : name + extension;
}

Result readFile(const QString& fileName, QByteArray& bytes)
{
    BoundedFileRead read = ReadRegularFile(fileName, kMaxTemplateBytes);
    if (!read.ok)
        return Result::failure("Cannot read the template " + fileName + ": " + read.error);
    bytes = read.bytes;
    return {};
}

// Sets savedAs only after a successful write, so on failure the caller's text is unchanged; a null
// pointer means the name is not wanted.
Result writeFile(const QString& fileName, const QByteArray& bytes, QString* savedAs)
{
    if (const QString error = WriteFileReplacing(fileName, bytes); !error.isEmpty())
        return Result::failure("Cannot write the template " + fileName + ": " + error);
    if (savedAs)
        *savedAs = fileName;
    return {};
}

} // namespace

Result ReadPlainTemplate(const QString& fileName, PlainTemplate& out, QStringList& warnings,
                         const TemplateDialect& dialect)
{
    QByteArray bytes;
    if (Result read = readFile(fileName, bytes); !read)
        return read;
    // Warnings gathered by the parser reach the caller directly; only the failure text is rebuilt
    // here, to add the file name.
    Result parsed = ParsePlainTemplate(bytes, out, warnings, dialect);
    return parsed ? parsed : Result::failure(parsed.text() + "\r\n\r\n" + fileName);
}

Result ReadHtmlTemplate(const QString& fileName, HtmlTemplate& out, QStringList& warnings,
                        const TemplateDialect& dialect)
{
    QByteArray bytes;
    if (Result read = readFile(fileName, bytes); !read)
        return read;
    Result parsed = ParseHtmlTemplate(bytes, out, warnings, dialect);
    return parsed ? parsed : Result::failure(parsed.text() + "\r\n\r\n" + fileName);
}

Result WritePlainTemplate(const QString& fileName, const PlainTemplate& plain, QString* savedAs,
                          const TemplateDialect& dialect)
{
    return writeFile(withExtension(fileName, dialect.plainExtension),
                     RenderPlainTemplate(plain, dialect), savedAs);
}

Result WriteHtmlTemplate(const QString& fileName, const HtmlTemplate& html, QString* savedAs,
                         const TemplateDialect& dialect)
{
    return writeFile(withExtension(fileName, dialect.htmlExtension),
                     RenderHtmlTemplate(html, dialect), savedAs);
}
