/*
 * Streams a list into a file: opens the output, writes what stands before the rows, lets eachRow()
 * load and format one record after another, then writes the closing part and commits. SetFields()
 * must come before eachRow(), which passes the source's used fields to the one placeholder object
 * shared by all records. A failed record or a stop ends only the loop, so the closing part and the
 * commit still follow.
 */
#include "listmaking/list_writers.h"

#include "base/files/replacing_file_writer.h"
#include "listmaking/list_source.h"
#include "listmaking/parse_object.h"

namespace {

constexpr char kCreatingList[] = "Creating list...";

// Keeps the error of opening or committing and turns it into a Result. A list has to call finish()
// at its end, also after a failed record, because that is where the file is committed.
class ListFile
{
public:
    explicit ListFile(const QString& fileName) : m_fileName(fileName)
    {
        m_error = m_writer.Open(fileName);
    }
    bool opened() const { return m_error.isEmpty(); }
    void write(const QString& text)
    {
        m_writer.WriteText(text);
        m_writer.Write(QByteArrayLiteral("\r\n"));
    }
    Result finish(Result result)
    {
        if (m_error.isEmpty())
            m_error = m_writer.Commit();
        if (!m_error.isEmpty())
            result.fail("Cannot write the list " + m_fileName + ": " + m_error);
        return result;
    }
    Result openFailure() const
    {
        return Result::failure("Cannot write the list " + m_fileName + ": " + m_error);
    }

private:
    QString m_fileName;
    ReplacingFileWriter m_writer;
    QString m_error;
};

// Runs over the rows with progress; false ends the list (the reason is in result).
template <typename RowLine>
void eachRow(ListSource& rows, BatchProgress& progress, Result& result, RowLine rowLine)
{
    TParseObject object(rows.Fields());
    object.UseOnly(rows.UsedFields());
    const int total = rows.Count();
    progress.SetCommand(kCreatingList);
    progress.SetMaximum(total);
    for (int i = 0; i < total && !progress.StopRequested(); ++i) {
        progress.StepFile(i + 1, total);
        QString error;
        if (!rows.Load(i, object, error)) {
            result.fail(ListRowError(error));
            return;
        }
        rowLine(i, object);
    }
}

// A count of 1 gives an empty text; from 2 on the count is taken as it is, so 3 gives three
// entities.
QString paddingText(int padSpaces)
{
    return padSpaces >= 2 ? QString("&nbsp;").repeated(padSpaces) : QString();
}

} // namespace

QString ListRowError(const QString& reason)
{
    return "Rename wizard error.\r\n\r\nMessage: " + reason;
}

Result WritePlainList(const QString& outFile, ListSource& rows, const PlainTemplate& plain,
                      BatchProgress& progress)
{
    ListFile out(outFile);
    if (!out.opened())
        return out.openFailure();
    // write() adds the last line end itself, so an empty header still gives one blank line.
    out.write(plain.header.join("\r\n"));
    rows.SetFields(FieldsUsedBy(plain.rows, rows.Fields()));
    const QList<int> rowFields = RowFields(plain.rows, rows.Fields());
    // A line of placeholders depends only on which rows are empty: built once for each pattern.
    QHash<quint64, QString> lines;
    // Each row takes one bit of a quint64, and shifting by 64 or more is undefined, so longer
    // templates build their line anew for each record.
    const bool patterned = plain.rows.size() <= 64;
    Result result;
    eachRow(rows, progress, result, [&](int, TParseObject& object) {
        object.SetUnknownText(plain.unknownText);
        // Padding comes before BuildLine(), which may fill in the unknown text. The other way
        // round, a one-character text such as "?" would become "0?" in a padded field.
        if (plain.padding)
            object.PadNumbers();
        if (!patterned) {
            out.write(object.Substitute(object.BuildLine(plain.rows, rowFields, plain.exclude)));
            return;
        }
        // Bit r says that template row r is left out, by the same test buildLine() uses; the two
        // must stay alike. With three rows and only the second one empty, the mask is 2. Without
        // exclude it stays 0 and one line serves all records.
        quint64 empty = 0;
        if (plain.exclude)
            for (qsizetype r = 0; r < rowFields.size(); ++r)
                if (rowFields[r] < 0 || object.Value(rowFields[r]).isEmpty())
                    empty |= quint64(1) << r;
        // BuildLine() fills empty values as a side effect, so a record that reuses a stored line
        // has to call FillUnknown() itself.
        auto line = lines.constFind(empty);
        if (line == lines.cend())
            line = lines.insert(empty, object.BuildLine(plain.rows, rowFields, plain.exclude));
        else if (!plain.exclude)
            object.FillUnknown();
        out.write(object.Substitute(*line));
    });
    out.write(plain.footer.join("\r\n"));
    return out.finish(result);
}

Result WriteHtmlPage(const QString& outFile, ListSource& rows, const HtmlTemplate& html,
                     BatchProgress& progress, PageHead head)
{
    ListFile out(outFile);
    if (!out.opened())
        return out.openFailure();
    out.write("<html>");
    out.write("<head>");
    if (head == PageHead::WithGenerator)
        out.write("<meta generator=\"orvane v1.7 beta 1 makelist wizard\">");
    out.write("\t<title>" + html.docTitle + "</title>");
    out.write("\t<style type=\"text/css\">");
    // Each class after the first closes the one before it; the brace after the loop closes the
    // last.
    for (int i = 0; i < html.classes.size(); ++i) {
        if (i > 0)
            out.write("\t\t}");
        out.write("\t\t." + html.classes[i].name);
        out.write("\t\t{");
        for (const QString& property : html.classes[i].properties)
            out.write("\t\t\t" + property);
    }
    out.write("\t\t}");
    out.write("\t</style>");
    out.write("</head>\r\n");
    const QString padding = paddingText(html.padSpaces);
    out.write(html.useBackground ? "<body bgcolor=\"#" + html.background + "\">" : "<body>");
    // The template's own head and foot texts frame the table.
    for (const QString& text : html.docHead)
        out.write(text);
    // The border is an outer table of one cell in the border colour, whose cellpadding of 1 lets
    // that colour show around the inner table. The closing tags further down depend on the same
    // flag.
    if (html.useBorder) {
        out.write(html.tableWidth != 0
                      ? QString("\t<table width=\"%1\" cellspacing=0 cellpadding=1>")
                            .arg(html.tableWidth)
                      : QString("\t<table cellspacing=0 cellpadding=1 border=0>"));
        out.write("\t<tr>");
        out.write("\t<td bgcolor=\"#" + html.borderColor + "\">");
    }
    if (html.tableWidth != 0 && html.tableBorder != 0)
        out.write(QString("\t<table width=\"%1\" border=\"%2\" cellspacing=0 cellpadding=0>")
                      .arg(html.tableWidth)
                      .arg(html.tableBorder));
    else if (html.tableWidth != 0)
        out.write(QString("\t<table width=\"%1\" cellspacing=0 cellpadding=0>").arg(html.tableWidth));
    else if (html.tableBorder != 0)
        out.write(
            QString("\t<table border=\"%1\" cellspacing=0 cellpadding=0>").arg(html.tableBorder));
    else
        out.write("\t<table cellspacing=0 cellpadding=0 border=0>");
    if (html.useHeaders) {
        out.write("\t<tr class=\"Header\">");
        for (const HtmlRow& row : html.rows)
            out.write("\t\t<td bgcolor=\"#" + html.headerColor + "\">" + row.name + padding +
                      "</td>");
        out.write("\t</tr>");
    }
    rows.SetFields(FieldsUsedBy(html.rows, rows.Fields()));
    const QList<int> rowFields = RowFields(html.rows, rows.Fields());
    // The fixed texts of a column are prepared once; cellTexts, rowFields and html.rows share
    // their index.
    QList<HtmlCellTexts> cellTexts;
    for (const HtmlRow& row : html.rows)
        cellTexts.append(HtmlCellTexts(row, padding));
    Result result;
    QString line;
    eachRow(rows, progress, result, [&](int i, TParseObject& object) {
        if (html.padding)
            object.PadNumbers();
        // resize(0) can keep the buffer for the next record, where clear() would drop it.
        line.resize(0);
        // The first record has i = 0 and takes stripe2, the second takes stripe1.
        if (html.useStripes) {
            line += u"\t<tr bgcolor=\"#";
            line += i % 2 == 1 ? html.stripe1 : html.stripe2;
            line += u"\">";
        } else {
            line += u"\t<tr>";
        }
        for (qsizetype r = 0; r < html.rows.size(); ++r)
            object.AppendHtmlCell(line, cellTexts[r], rowFields[r]);
        line += u"</tr>";
        out.write(line);
    });
    out.write("</table>");
    if (html.useBorder) {
        out.write("\t</td>");
        out.write("\t</tr>");
        out.write("\t</table>");
    }
    for (const QString& text : html.docFoot)
        out.write(text);
    out.write("</body>");
    out.write("</html>");
    return out.finish(result);
}
