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

} // namespace cli
