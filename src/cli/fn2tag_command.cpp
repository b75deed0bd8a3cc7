/*
 * Fills tags from file names by matching them against a pattern, typed in or read from a stored
 * template. Once the arguments agree, both sources end up in the one pattern string, and
 * FilenameTagPlan::Plan matches the files against it, with an optional transform for the texts.
 * The plan is either printed or handed to a TagWriter, so nothing is written before the matching
 * is finished. Bad arguments give status 2; a template or transforms that cannot be loaded, or a
 * failed file, give 1.
 */
#include "base/settings/mp3_options.h"
#include "base/settings/reg_object.h"
#include "cli_commands.h"
#include "cli_output.h"
#include "console_progress.h"
#include "stored_transforms.h"
#include "tagging/tag_writer.h"
#include "wizards/naming/filename_tag_plan.h"
#include "wizards/naming/filename_templates.h"

#include <QJsonArray>
#include <QJsonObject>
#include <memory>

namespace cli {
namespace {

const char* const kUsage =
    "Usage: orvane-cli fn2tag (--template NAME | --pattern TEXT) [--full-path] [--capitalize]\n"
    "                         [--no-v1] [--no-v2] [--preview] [--json] FILE...\n\n"
    "Fills tags from file names. The pattern (or the stored template NAME of the\n"
    "filename-to-tag wizard) is text with markers: %00 artist, %01 title, %02 subtitle,\n"
    "%03 remix, %04 comment, %05 album, %06 release year, %07 recording year, %08 title sort\n"
    "order, %09 track, %10 disc, %11 BPM, %12 encoded by, %13 encoding software,\n"
    "%15 copyright, %16 publisher, %17 produced; %99 skips text. The text between markers must\n"
    "stand in the name exactly, e.g. \"%09. %00 - %01\" for \"07. Artist - Title.mp3\".\n"
    "Only the fields the pattern fills are written; everything else in the files stays.\n"
    "  --full-path   match the whole path without its leading \"/\" and the extension\n"
    "  --capitalize  run the stored text transforms over the texts\n"
    "  --no-v1       leave the ID3v1 tags alone; --no-v2 the ID3v2 tags\n"
    "  --preview     print each file's fields and change nothing\n"
    "  --json        print the plan or the results as JSON";

// Fields that are not set are left out, while one that is set but empty still appears as an empty
// string. The kDefinedGenre entry is skipped even when set.
QJsonObject fieldsJson(const FilenameFields& fields)
{
    QJsonObject o;
    for (int m = 0; m < FilenameFields::kCount; ++m)
        if (fields.set[std::size_t(m)] && m != kDefinedGenre)
            o.insert(FilenameFieldCaption(m), fields.values[std::size_t(m)]);
    return o;
}

} // namespace

int runFn2tag(QStringList args)
{
    if (takeHelp(args, kUsage))
        return 0;
    const bool preview = takeFlag(args, "--preview");
    const bool json = takeFlag(args, "--json");
    const bool fullPath = takeFlag(args, "--full-path");
    const bool capitalize = takeFlag(args, "--capitalize");
    const bool noV1 = takeFlag(args, "--no-v1");
    const bool noV2 = takeFlag(args, "--no-v2");
    QString templateName, pattern;
    for (const char* option : {"--template", "--pattern"}) {
        const int at = args.indexOf(option);
        if (at < 0)
            continue;
        // Only the end of the list counts as a missing value, so a pattern may itself begin with
        // "--", such as "--%01". Without this test takeOption would return an empty string and
        // leave the option in the list.
        if (at + 1 >= args.size()) {
            printError(QString(option) + " needs a value (try fn2tag --help)");
            return 2;
        }
        (QString(option) == "--template" ? templateName : pattern) = takeOption(args, option);
    }
    if (!refuseUnknownOptions(args, "fn2tag"))
        return 2;
    // Equal means both given or both empty, and either is refused. An explicit --pattern "" counts
    // as not given.
    if (templateName.isEmpty() == pattern.isEmpty()) {
        printError("fn2tag needs either --template or --pattern (try fn2tag --help)");
        return 2;
    }
    if (args.isEmpty()) {
        printError("fn2tag needs at least one file (try fn2tag --help)");
        return 2;
    }
    if (noV1 && noV2) {
        printError("--no-v1 and --no-v2 together leave nothing to write");
        return 2;
    }
    if (!templateName.isEmpty()) {
        // The template's text lands in pattern, so from here on both options take the same path.
        if (Result read = ReadFilenameTemplate(FilenameTemplateFolder(), templateName, pattern);
            !read) {
            printError(read.text());
            return 1;
        }
    }
    // Only a stored template can get here with an empty pattern, because an empty --pattern was
    // refused above.
    if (pattern.isEmpty()) {
        printError("The format is empty: it matches no file name.");
        return 1;
    }
    TextTransform transform;
    if (capitalize) {
        auto rules = std::make_shared<WordRules>();
        auto stored = std::make_shared<TextTransformSettings>();
        QString error;
        if (!LoadStoredTransforms(*rules, *stored, error)) {
            printError(error);
            return 1;
        }
        // The pointers are captured by value, so the rules and settings outlive this block and
        // last as long as the transform or a copy of it.
        transform = [rules, stored](const QString& text) {
            return ApplyTextTransforms(text, *rules, *stored);
        };
    }
    const FilenameTagPlan plan = FilenameTagPlan::Plan(args, {}, {pattern}, fullPath, transform);
    if (preview) {
        if (json) {
            QJsonArray steps;
            for (const FilenameTagPlan::Step& step : plan.steps())
                steps.append(QJsonObject{{"file", step.file},
                                         {"nameText", step.nameText},
                                         {"matched", step.matched},
                                         {"fields", fieldsJson(step.fields)}});
            printJson(steps);
        } else {
            // A file whose name does not match still gets its line, and mismatches leave the
            // preview's status at 0.
            for (const FilenameTagPlan::Step& step : plan.steps())
                printLine(step.file + (step.matched
                                           ? " -> " + FilenameFieldLines(step.fields).join("; ")
                                           : QString(": Format not valid")));
        }
        return 0;
    }
    const TRegObject settings;
    TagWriteOptions options;
    options.mp3 = ReadMP3Options(settings);
    options.commit = ReadTagCommitOptions(settings);
    // The MP3 option decides the tag version here and replaces whatever version the commit options
    // were read with.
    options.commit.version = options.mp3.WriteVersion3 ? tagcache::WriteVersion::V3
                                                       : tagcache::WriteVersion::V4;
    options.writeID3v1 = !noV1;
    options.writeID3v2 = !noV2;
    const TagWriter writer(options, nullptr);
    ConsoleProgress progress;
    int failures = 0;
    QJsonArray out;
    for (const FileResult& r : plan.Perform(writer, progress)) {
        failures += r.result.ok() ? 0 : 1;
        // With --json the messages go only into the array, which is printed once at the end so
        // that standard output holds a single JSON value. In text form a file without messages
        // prints nothing.
        if (json)
            out.append(QJsonObject{{"file", r.file},
                                   {"ok", r.result.ok()},
                                   {"messages", QJsonArray::fromStringList(r.result.messages())}});
        else
            for (const QString& message : r.result.messages())
                printError(message);
    }
    if (json)
        printJson(out);
    return failures == 0 ? 0 : 1;
}

} // namespace cli
