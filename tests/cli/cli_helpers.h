#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QString>
#include <QStringList>

// Runs programs for the command-line tests.
struct ProcessResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

ProcessResult runProgram(const QString& program, const QStringList& args,
                         const QString& orvaneHome = QString());
ProcessResult runCli(const QStringList& args, const QString& orvaneHome = QString());
// python3 with mutagen: the system interpreter (a private one on PATH may lack mutagen).
QString pythonWithMutagen();
QJsonDocument mutagenTags(const QString& file);
