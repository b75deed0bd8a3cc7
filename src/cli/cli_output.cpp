/*
 * Gives the verbs their shared output channels and the small steps they parse arguments with. The
 * take functions remove what they recognise from the caller's list, so a verb calls them first and
 * refuseUnknownOptions last, when an option still in the list is one that none of them took.
 */
#include "cli_output.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace cli {

void printLine(const QString& text)
{
    std::fputs(text.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

void printError(const QString& text)
{
    QString oneLine = text;
    // The two-character break goes first; otherwise "\r\n" would become two line feeds.
    oneLine.replace("\r\n", "\n").replace('\r', '\n');
    std::fputs(("orvane-cli: " + oneLine).toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
}

void printJson(const QJsonValue& value)
{
    QJsonDocument doc = value.isArray() ? QJsonDocument(value.toArray())
                                        : QJsonDocument(value.toObject());
    std::fputs(doc.toJson(QJsonDocument::Indented).constData(), stdout);
}

QString takeOption(QStringList& args, const QString& name, const QString& fallback)
{
    // Only the first occurrence is taken, so a repeated option stays behind for
    // refuseUnknownOptions to report.
    int i = args.indexOf(name);
    if (i < 0 || i + 1 >= args.size())
        return fallback;
    QString value = args[i + 1];
    args.remove(i, 2);
    return value;
}

bool takeFlag(QStringList& args, const QString& name)
{
    return args.removeAll(name) > 0;
}

bool takeHelp(QStringList& args, const char* usage)
{
    // The single | runs both calls, so both spellings leave the list.
    const bool help = takeFlag(args, "--help") | takeFlag(args, "-h");
    if (help)
        printLine(usage);
    return help;
}

bool refuseUnknownOptions(QStringList& args, const QString& verb)
{
    if (!args.isEmpty() && args.first() == "--") {
        args.removeFirst();
        return true;
    }
    for (const QString& arg : args)
        if (arg.startsWith("--")) {
            printError("unknown option " + arg + " (try " + verb + " --help)");
            return false;
        }
    return true;
}

QString optionWithoutValue(const QStringList& args, std::initializer_list<const char*> options,
                           bool required)
{
    for (const char* option : options) {
        const qsizetype at = args.indexOf(option);
        // An absent option matters only when required; for "--out --json" the result is "--out".
        if (at < 0 ? required : at + 1 >= args.size() || args[at + 1].startsWith("--"))
            return option;
    }
    return {};
}

} // namespace cli
