#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <initializer_list>

// Output of the command-line verbs: text for people on stdout, messages on stderr, JSON for
// scripts.
namespace cli {

void printLine(const QString& text);
void printError(const QString& text);
void printJson(const QJsonValue& value);

// Takes "--name VALUE" out of args; returns the value, or fallback when absent.
QString takeOption(QStringList& args, const QString& name, const QString& fallback = QString());
// Takes "--name" out of args; true when it was there.
bool takeFlag(QStringList& args, const QString& name);
// "--help" or "-h" in args: prints the verb's usage and gives true (the verb then ends).
bool takeHelp(QStringList& args, const char* usage);
// The first of the options that stands without a value (at the end, or before another "--"
// option), or that is missing when required; empty when none.
// What is left after a verb's options are taken: a leading "--" is dropped (the names after it
// may begin with "--"), else an argument left that begins with "--" is an unknown option, told
// with the verb's help hint. False when one was found.
bool refuseUnknownOptions(QStringList& args, const QString& verb);
QString optionWithoutValue(const QStringList& args, std::initializer_list<const char*> options,
                           bool required = false);

} // namespace cli
