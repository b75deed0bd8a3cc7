// Reading and writing the two template formats as bytes, apart from files so that the readers
// can be fuzzed on their own.
#include "listmaking/list_templates.h"

#include "listmaking/list_fields.h"

#include <QRegularExpression>
#include <QStringDecoder>

// Both parsers return this text when the first line is not the dialect's header; the file readers
// add a blank line and the file name to it.
const char kInvalidTemplate[] = "Error.\r\nThe template file you selected is not valid.";

// The initialisers follow the member order of TemplateDialect. The four strings have the same
// type, so a swapped pair would still compile.
const TemplateDialect& FileTemplates()
{
    static const TemplateDialect dialect{"[OrvanePlainTextTemplate]", "[OrvaneHTMLTemplate]",
                                         ".hmt", ".hmh", FileListFields()};
    return dialect;
}

// Both first lines differ from those of FileTemplates(), so a parser given the wrong dialect
// refuses the template.
const TemplateDialect& CatalogueTemplates()
{
    static const TemplateDialect dialect{"[OrvaneDBEPlainTextTemplate]",
                                         "[OrvaneDBEHTMLTemplate]", ".dmt", ".dmh",
                                         CatalogueListFields()};
    return dialect;
}

namespace {


// Turns the bytes into lines without their line ends. Empty input still gives one empty line,
// because split() returns the whole text when it finds no separator.
QStringList linesOf(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end of the bytes count as an error instead of
    // being held back for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion to QString is what runs the decoder; with auto, the decoding would still be
    // pending when hasError() is asked.
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    // Pairs go first. Replacing a lone \r first would turn each pair into two line ends and shift
    // the line numbers given in warnings.
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    return text.split('\n');
}

// Texts holding something shaped like a placeholder that is none.
void noteUnknownTokens(const ListFieldSet& fields, const QString& text, const QString& where,
                       QStringList& warnings)
{
    // Only letters between the two signs count, so "100% of 20%" gives no warning.
    static const QRegularExpression token("%[A-Za-z]+%");
    for (auto it = token.globalMatch(text); it.hasNext();) {
        const QString found = it.next().captured();
        if (fields.IndexOfPlaceholder(found) < 0)
            warnings.append(where + ": " + found + " is no placeholder and stays as text");
    }
}

// Cuts at the first "=", so a value may hold more of them: "Prefix=a=b" gives the key "Prefix" and
// the value "a=b". Nothing is trimmed, so the spaces of a suffix such as " - " survive. Without
// "=" the result is false and key and value stay as they were.
bool split(const QString& line, QString& key, QString& value)
{
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return false;
    key = line.left(eq);
    value = line.mid(eq + 1);
    return true;
}

QString yesNo(bool on)
{
    return on ? "yes" : "no";
}

// Ends every line with \r\n, the last one too; both parsers skip the empty line this gives on
// reading.
QByteArray joinLines(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines)
        out += line.toUtf8() + "\r\n";
    return out;
}

} // namespace

// WriteHtmlPage() gives its heading row the class "Header", so the name must stay the same in both
// places.
QList<CssClass> DefaultCssClasses()
{
    return {{"Default",
             {"font-family: Verdana, Geneva, Arial, Helvetica, Sans-Serif;", "font-size: 7.5 pt;",
              "font-weight: none;", "font-style: none;", "text-decoration: none;",
              "color: #000000;"}},
            {"Header",
             {"font-family: Arial, Helvetica, Sans-Serif;", "font-size: 14 pt;",
              "font-weight: bold;", "font-style: none;", "text-decoration: none;",
              "color: #888888;"}}};
}

// Walks the lines with the current section deciding what a line means. The result is collected in
// a local template and reaches out only at the end, so a wrong first line leaves out untouched.
// Settings the file does not give keep the defaults of PlainTemplate.
Result ParsePlainTemplate(const QByteArray& bytes, PlainTemplate& out, QStringList& warnings,
                          const TemplateDialect& dialect)
{
    const QStringList lines = linesOf(bytes);
    if (lines.isEmpty() || lines.first() != QLatin1StringView(dialect.plainHeader))
        return Result::failure(kInvalidTemplate);
    PlainTemplate read;
    read.header.clear();
    enum class Section { None, Head, Foot, Unknown, Rows } section = Section::None;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.isEmpty())
            continue;
        // Section names and the two switches are tested before the section's own lines, so they
        // are recognised even inside the header text. A switch leaves the current section as it
        // is.
        if (line == "[DocHead]")
            section = Section::Head;
        else if (line == "[DocFoot]")
            section = Section::Foot;
        else if (line == "[UnknownText]")
            section = Section::Unknown;
        else if (line == "[DocRows]")
            section = Section::Rows;
        else if (line == "[Padding=Yes]" || line == "[Padding=No]")
            read.padding = line == "[Padding=Yes]";
        else if (line == "[Exclude=Yes]" || line == "[Exclude=No]")
            read.exclude = line == "[Exclude=Yes]";
        else if (section == Section::Head)
            read.header.append(line);
        else if (section == Section::Foot)
            read.footer.append(line);
        else if (section == Section::Unknown)
            read.unknownText = line;
        else if (section == Section::Rows) {
            // A Value line opens a row, and Prefix and Suffix fill the row opened last. Value=A,
            // Suffix=x, Value=B gives two rows, and only the first has a suffix. A Prefix or
            // Suffix before the first Value has no row to go to and is reported.
            QString key, value;
            const bool pair = split(line, key, value);
            if (pair && key == "Value")
                read.rows.append({value, {}, {}});
            else if (pair && key == "Prefix" && !read.rows.isEmpty())
                read.rows.last().prefix = value;
            else if (pair && key == "Suffix" && !read.rows.isEmpty())
                read.rows.last().suffix = value;
            else
                warnings.append(QString("line %1: \"%2\" is not understood").arg(i + 1).arg(line));
        } else {
            warnings.append(QString("line %1: \"%2\" stands before any section").arg(i + 1).arg(line));
        }
    }
    for (const QString& text : read.header + read.footer)
        noteUnknownTokens(dialect.fields, text, "text", warnings);
    for (const PlainRow& row : read.rows)
        noteUnknownTokens(dialect.fields, row.prefix + row.suffix, "row " + row.value, warnings);
    out = read;
    return {};
}

// Value must come first in each row, as it opens the row for the two lines after it. The switches
// can stand after the rows because the parser accepts them in any section.
QByteArray RenderPlainTemplate(const PlainTemplate& plain, const TemplateDialect& dialect)
{
    QStringList lines = {dialect.plainHeader, "[DocHead]"};
    lines += plain.header;
    lines += "[DocFoot]";
    lines += plain.footer;
    lines += QStringList{"[UnknownText]", plain.unknownText, "[DocRows]"};
    for (const PlainRow& row : plain.rows)
        lines += QStringList{"Value=" + row.value, "Prefix=" + row.prefix, "Suffix=" + row.suffix};
    lines += plain.padding ? "[Padding=Yes]" : "[Padding=No]";
    lines += plain.exclude ? "[Exclude=Yes]" : "[Exclude=No]";
    return joinLines(lines);
}

// Like ParsePlainTemplate(), fills a local template that reaches out only on success. Each line is
// read by the section it stands in, and a section name changes the section wherever it appears.
Result ParseHtmlTemplate(const QByteArray& bytes, HtmlTemplate& out, QStringList& warnings,
                         const TemplateDialect& dialect)
{
    const QStringList lines = linesOf(bytes);
    if (lines.isEmpty() || lines.first() != QLatin1StringView(dialect.htmlHeader))
        return Result::failure(kInvalidTemplate);
    // Must hold each section name RenderHtmlTemplate() writes; a name left out would be read as a
    // line of the section before it.
    static const QStringList kSections = {"[Classes]", "[DocTitle]", "[BGColor]", "[Headers]",
                                          "[RowColors]", "[Border]", "[Misc]", "[DocHead]",
                                          "[DocRows]", "[DocFoot]"};
    HtmlTemplate read;
    read.classes.clear();
    QString section;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.isEmpty())
            continue;
        if (kSections.contains(line)) {
            section = line;
            continue;
        }
        const auto notUnderstood = [&] {
            warnings.append(QString("line %1: \"%2\" is not understood").arg(i + 1).arg(line));
        };
        QString key, value;
        const bool pair = split(line, key, value);
        if (section == "[Classes]") {
            // Dropping six characters removes "begin " with its space, so "begin Header" opens the
            // class "Header". The next "begin" starts a new class by itself, which is why "end
            // class" can be skipped.
            if (line.startsWith("begin"))
                read.classes.append({line.mid(6), {}});
            else if (line.contains("end class"))
                continue;
            else if (!read.classes.isEmpty()) {
                // A property that would read back as something else is not kept.
                const QString property = line.trimmed();
                // Tested after trimming: "  begin x" is no class start as it stands, but stored as
                // "begin x" it would become one when written and read again.
                if (property.isEmpty() || kSections.contains(property) ||
                    property.startsWith("begin"))
                    notUnderstood();
                else
                    read.classes.last().properties.append(property);
            }
            else
                notUnderstood();
        } else if (section == "[DocTitle]") {
            read.docTitle = line;
        } else if (section == "[BGColor]" || section == "[Headers]" || section == "[Border]" ||
                   section == "[RowColors]") {
            // The four sections share one reading, with use and colour bound to the members of the
            // current one. Both col and col1 set the first colour in each of them, while col2 is
            // taken in [RowColors] alone. A value of use other than "yes" switches the feature
            // off.
            bool& use = section == "[BGColor]"   ? read.useBackground
                        : section == "[Headers]" ? read.useHeaders
                        : section == "[Border]"  ? read.useBorder
                                                 : read.useStripes;
            QString& colour = section == "[BGColor]"   ? read.background
                              : section == "[Headers]" ? read.headerColor
                              : section == "[Border]"  ? read.borderColor
                                                       : read.stripe1;
            if (pair && key == "use")
                use = value == "yes";
            else if (pair && (key == "col" || key == "col1"))
                colour = value;
            else if (pair && key == "col2" && section == "[RowColors]")
                read.stripe2 = value;
            else
                notUnderstood();
        } else if (section == "[Misc]") {
            // Numbers are forced into range, and toInt() gives 0 for text that is no number:
            // PadSpaces=abc becomes 1, PadSpaces=50 becomes 20, and TblWidth=-5 becomes 0, which
            // the page writer takes as no width.
            if (line == "Padding=yes" || line == "Padding=no")
                read.padding = line == "Padding=yes";
            else if (line == "Exclude=yes" || line == "Exclude=no")
                read.exclude = line == "Exclude=yes";
            else if (line.contains("PadSpaces") && pair)
                read.padSpaces = qBound(1, value.toInt(), 20);
            else if (line.contains("UnknownText="))
                read.unknownText = line.mid(line.indexOf('=') + 1);
            else if (line.contains("TblWidth="))
                read.tableWidth = qMax(0, line.mid(line.indexOf('=') + 1).toInt());
            else if (line.contains("TblBorder="))
                read.tableBorder = qMax(0, line.mid(line.indexOf('=') + 1).toInt());
            else
                notUnderstood();
        } else if (section == "[DocHead]") {
            read.docHead.append(line);
        } else if (section == "[DocFoot]") {
            read.docFoot.append(line);
        } else if (section == "[DocRows]") {
            if (pair && key == "Value")
                read.rows.append({value, {}, {}, {}, {}});
            else if (pair && !read.rows.isEmpty() && key == "Class")
                read.rows.last().cssClass = value;
            else if (pair && !read.rows.isEmpty() && key == "Prefix")
                read.rows.last().prefix = value;
            else if (pair && !read.rows.isEmpty() && key == "Suffix")
                read.rows.last().suffix = value;
            else if (pair && !read.rows.isEmpty() && key == "Name")
                read.rows.last().name = value;
            else
                notUnderstood();
        } else {
            warnings.append(QString("line %1: \"%2\" stands before any section").arg(i + 1).arg(line));
        }
    }
    for (const HtmlRow& row : read.rows)
        noteUnknownTokens(dialect.fields, row.prefix + row.suffix, "row " + row.value, warnings);
    out = read;
    return {};
}

// Writes "end class" only between classes; the [DocTitle] line ends the last one. As in the plain
// format, Value has to open each row before its other keys.
QByteArray RenderHtmlTemplate(const HtmlTemplate& html, const TemplateDialect& dialect)
{
    QStringList lines = {dialect.htmlHeader, "[Classes]"};
    for (int i = 0; i < html.classes.size(); ++i) {
        if (i > 0)
            lines += "end class";
        lines += "begin " + html.classes[i].name;
        lines += html.classes[i].properties;
    }
    lines += QStringList{"[DocTitle]", html.docTitle};
    lines += QStringList{"[BGColor]", "use=" + yesNo(html.useBackground), "col=" + html.background};
    lines += QStringList{"[Headers]", "use=" + yesNo(html.useHeaders), "col=" + html.headerColor};
    lines += QStringList{"[RowColors]", "use=" + yesNo(html.useStripes), "col1=" + html.stripe1,
                         "col2=" + html.stripe2};
    lines += QStringList{"[Border]", "use=" + yesNo(html.useBorder), "col=" + html.borderColor};
    lines += QStringList{"[Misc]",
                         "PadSpaces=" + QString::number(html.padSpaces),
                         "Padding=" + yesNo(html.padding),
                         "Exclude=" + yesNo(html.exclude),
                         "TblWidth=" + QString::number(html.tableWidth),
                         "TblBorder=" + QString::number(html.tableBorder),
                         "UnknownText=" + html.unknownText};
    lines += "[DocHead]";
    lines += html.docHead;
    lines += "[DocRows]";
    for (const HtmlRow& row : html.rows)
        lines += QStringList{"Value=" + row.value, "Class=" + row.cssClass,
                             "Prefix=" + row.prefix, "Suffix=" + row.suffix, "Name=" + row.name};
    lines += "[DocFoot]";
    lines += html.docFoot;
    return joinLines(lines);
}

