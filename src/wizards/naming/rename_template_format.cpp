// Reading and writing rename templates as bytes, apart from files so that the reader can be
// fuzzed on its own.
#include "wizards/naming/rename_template.h"

#include <QStringDecoder>

const char kRenameTemplateHeader[] = "[OrvaneRenameTemplate]";
const char kRenameTemplateExtension[] = ".hrw";
const char kInvalidRenameTemplate[] = "Error.\r\nThe template file you selected is not valid.";

namespace {

// Invalid UTF-8 makes the whole text be read again as Latin-1, not just the bad part. The split
// gives at least one entry even for empty input, so lines.first() in ParseRenameTemplate is valid.
QStringList linesOf(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    // CRLF goes first; otherwise its \r would turn into a line end of its own and add an empty
    // line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace('\r', '\n');
    return text.split('\n');
}

} // namespace

Result ParseRenameTemplate(const QByteArray& bytes, TRenameTemplate& out)
{
    const QStringList lines = linesOf(bytes);
    if (lines.first() != QLatin1String(kRenameTemplateHeader))
        return Result::failure(kInvalidRenameTemplate);
    TRenameTemplate read = out;
    read.rows.clear();
    enum class Section { None, Unknown, Rows } section = Section::None;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.isEmpty())
            continue;
        const QString upper = line.toUpper();
        if (line == "[DocRows]") {
            section = Section::Rows;
        } else if (line == "[UnknownText]") {
            // The switch lines below are tested before the section is looked at, so they count
            // wherever they stand and do not end a section.
            section = Section::Unknown;
        } else if (upper == "[PADDING=YES]" || upper == "[PADDING=NO]") {
            read.padding = upper == "[PADDING=YES]";
        } else if (upper == "[EXCLUDE=YES]" || upper == "[EXCLUDE=NO]") {
            read.exclude = upper == "[EXCLUDE=YES]";
        } else if (section == Section::Unknown) {
            read.unknownText = line;
        } else if (section == Section::Rows) {
            // The first = splits the line, so Value=a=b gives the key Value and the text a=b.
            const qsizetype eq = line.indexOf('=');
            if (eq < 0)
                continue;
            const QStringView key = QStringView(line).left(eq);
            const QString value = line.mid(eq + 1);
            // Value opens a new row and the other two keys fill the latest one, so Value must come
            // first for each row.
            if (key == u"Value")
                read.rows.append({value, {}, {}});
            else if (key == u"Prefix" && !read.rows.isEmpty())
                read.rows.last().prefix = value;
            else if (key == u"Suffix" && !read.rows.isEmpty())
                read.rows.last().suffix = value;
        }
    }
    out = read;
    return {};
}

// The order follows what the reader needs: the header on the first line, and Value before the
// Prefix and Suffix of its row. Both switches are written even when they are off, so reading the
// file back sets them either way.
QByteArray RenderRenameTemplate(const TRenameTemplate& rename)
{
    QStringList lines = {kRenameTemplateHeader, "[UnknownText]", rename.unknownText, "[DocRows]"};
    for (const PlainRow& row : rename.rows)
        lines += QStringList{"Value=" + row.value, "Prefix=" + row.prefix, "Suffix=" + row.suffix};
    lines += rename.padding ? "[Padding=Yes]" : "[Padding=No]";
    lines += rename.exclude ? "[Exclude=Yes]" : "[Exclude=No]";
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

