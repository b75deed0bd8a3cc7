/*
 * Prints texts in the form that a chosen capitalisation or the stored rules give them.
 * runTransform first works out the single mode from the flags, then loads what that mode needs,
 * and last handles the texts one by one. No tags or audio files are involved. Wrong usage gives
 * exit code 2, rules that cannot be loaded give 1.
 */
#include "cli_commands.h"
#include "cli_output.h"
#include "stored_transforms.h"

#include "base/settings/reg_object.h"
#include "tools/text_transform_settings.h"

#include <optional>

namespace cli {
namespace {

const char* const kUsage =
    "Usage: orvane-cli transform [--sentence|--words|--upper|--lower|--first|--rules] TEXT...\n\n"
    "Prints each text changed as the editors change typed texts, one per line:\n"
    "  --sentence  sentence case          --words   every word capitalised (the default)\n"
    "  --upper     upper case             --lower   lower case\n"
    "  --first     first character upper case\n"
    "  --rules     the stored action sequence (word rules and capitalisation) of the settings";

} // namespace

int runTransform(QStringList args)
{
    if (takeHelp(args, kUsage))
        return 0;
    // Stays empty when no capitalisation flag is given; the default is filled in only when the
    // texts are printed.
    std::optional<CapitalizeMode> mode;
    bool stored = false;
    int chosen = 0;
    const std::pair<const char*, CapitalizeMode> kModes[] = {
        {"--sentence", CapitalizeMode::Sentence}, {"--words", CapitalizeMode::Words},
        {"--upper", CapitalizeMode::Upper},       {"--lower", CapitalizeMode::Lower},
        {"--first", CapitalizeMode::FirstCharacter}};
    // Goes on after a match, so that further flags are taken and counted too. "--upper --lower"
    // brings chosen to 2 and is refused below, instead of one of them silently winning.
    for (const auto& [flag, flagMode] : kModes)
        if (takeFlag(args, flag)) {
            mode = flagMode;
            ++chosen;
        }
    if (takeFlag(args, "--rules")) {
        stored = true;
        ++chosen;
    }
    if (chosen > 1) {
        printError("transform takes one of --sentence, --words, --upper, --lower, --first, "
                   "--rules (try transform --help)");
        return 2;
    }
    // "--" ends the options, so texts that begin with "--" can be given.
    if (!refuseUnknownOptions(args, "transform"))
        return 2;
    if (args.isEmpty()) {
        printError("transform needs at least one text (try transform --help)");
        return 2;
    }
    WordRules rules;
    TextTransformSettings settings;
    QString error;
    // The catalogue is opened only for --rules, so the plain modes work even when it cannot be
    // read.
    if (stored && !LoadStoredTransforms(rules, settings, error)) {
        printError(error);
        return 1;
    }
    // Capitalize needs the word starts of the settings. With --rules, LoadStoredTransforms has
    // filled settings already.
    if (!stored)
        settings = ReadTextTransformSettings(TRegObject());
    for (const QString& text : args)
        printLine(stored ? ApplyTextTransforms(text, rules, settings)
                         : Capitalize(text, mode.value_or(CapitalizeMode::Words),
                                      settings.wordStarts));
    return 0;
}

} // namespace cli
