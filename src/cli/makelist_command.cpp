/*
 * Runs the makelist command: it collects the files named by the arguments, wraps them in a list
 * source and has WriteListFromTemplate choose the template kind and write the output. The files
 * are gathered in full before the writing starts.
 */
#include "base/settings/mp3_options.h"
#include "base/settings/reg_object.h"
#include "cli_commands.h"
#include "cli_output.h"
#include "list_from_template.h"
#include "file_walk.h"
#include "listmaking/list_source.h"

namespace cli {
namespace {

const char* const kUsage =
    "Usage: orvane-cli makelist --template FILE.hmt|FILE.hmh --out FILE [-r] PATH...\n\n"
    "Writes a plain text list (.hmt template) or an HTML page (.hmh template) of the files, in\n"
    "the order given (folders with -r are walked for *.mp3 in path order), as the make-list\n"
    "wizard does. The list replaces FILE only once it is complete.";

int usageError(const QString& message)
{
    printError(message + " (try makelist --help)");
    return 2;
}

} // namespace

int runMakelist(QStringList args)
{
    if (takeHelp(args, kUsage))
        return 0;
    // Must come before the takeOption calls, while both options are still in args to be examined.
    if (const QString option = optionWithoutValue(args, {"--template", "--out"}, true);
        !option.isEmpty())
        return usageError(option + " needs a value");
    const QString templateFile = takeOption(args, "--template");
    const QString outFile = takeOption(args, "--out");
    const bool recursive = takeFlag(args, "-r");
    if (!refuseUnknownOptions(args, "makelist"))
        return 2;
    if (args.isEmpty())
        return usageError("makelist needs at least one file or folder");

    QStringList files, errors;
    FileWalk walk(args, recursive);
    // The walk ends with an empty optional. Paths it cannot use go into errors, and the list is
    // still made from the others.
    while (const std::optional<QString> file = walk.Next(errors))
        files.append(*file);
    for (const QString& error : errors)
        printError(error);

    const TRegObject settings;
    FileListSource source(files, ReadMP3Options(settings));
    const bool written = WriteListFromTemplate(templateFile, FileTemplates(), source, outFile);
    // A complete list still gives exit code 1 when the walk reported an error, so a script notices
    // that files may be absent from it.
    return written && errors.isEmpty() ? 0 : 1;
}

} // namespace cli
