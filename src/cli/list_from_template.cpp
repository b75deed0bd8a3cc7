/*
 * Reads a template in one of two kinds, HTML or plain, and has the matching writer produce the
 * list from the rows. Both branches share readFailed, which prints the reader's messages and ends
 * the run only on an error. The writer's own messages are printed at the end.
 */
#include "list_from_template.h"

#include "cli_output.h"
#include "console_progress.h"
#include "listmaking/list_source.h"
#include "listmaking/list_writers.h"

namespace cli {
namespace {

bool readFailed(const Result& read, const QString& templateFile, const QStringList& warnings)
{
    if (!read) {
        // replace() changes the string in place, hence the copy; the messages may hold Windows
        // line ends.
        printError(QString(read.text()).replace("\r\n", "\n"));
        return true;
    }
    for (const QString& warning : warnings)
        printError(templateFile + ": " + warning);
    return false;
}

} // namespace

bool WriteListFromTemplate(const QString& templateFile, const TemplateDialect& dialect,
                           ListSource& rows, const QString& outFile)
{
    ConsoleProgress progress;
    QStringList warnings;
    Result written;
    if (templateFile.endsWith(dialect.htmlExtension, Qt::CaseInsensitive)) {
        HtmlTemplate html;
        // The reader fills warnings before readFailed's body starts, so the reference passed
        // beside it already shows them.
        if (readFailed(ReadHtmlTemplate(templateFile, html, warnings, dialect), templateFile,
                       warnings))
            return false;
        // The dialect is compared by address: a copy of FileTemplates() with equal contents would
        // get the page without the generator.
        const PageHead head = &dialect == &FileTemplates() ? PageHead::WithGenerator
                                                           : PageHead::WithoutGenerator;
        written = WriteHtmlPage(outFile, rows, html, progress, head);
    } else {
        PlainTemplate plain;
        if (readFailed(ReadPlainTemplate(templateFile, plain, warnings, dialect), templateFile,
                       warnings))
            return false;
        written = WritePlainList(outFile, rows, plain, progress);
    }
    // Messages are printed after a success too; only ok() decides the return value.
    for (const QString& message : written.messages())
        printError(QString(message).replace("\r\n", "\n"));
    return written.ok();
}

} // namespace cli
