/*
 * Declares the helpers the command-line tests use to run programs and read tags back.
 */
#pragma once

#include "support/peer_tools.h"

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

// Leave orvaneHome empty for tools that don't need an Orvane home.
ProcessResult runProgram(const QString& program, const QStringList& args,
                         const QString& orvaneHome = QString());
ProcessResult runCli(const QStringList& args, const QString& orvaneHome = QString());
QJsonDocument mutagenTags(const QString& file);
