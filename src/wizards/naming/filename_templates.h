#pragma once

#include "base/batch/result.h"

#include <QString>
#include <QStringList>

// The named formats of the filename-to-tag wizard: one file per template in their folder, named
// as the template, whose first line is its format.

// data/Templates/FN2TWiz/ of the Orvane home.
QString FilenameTemplateFolder();
// The template names, sorted (folders are no templates).
QStringList ListFilenameTemplates(const QString& folder);
// The format of a template: the file's first line (empty for an empty file); a missing file
// gives "File: " + folder + name + " not found!".
Result ReadFilenameTemplate(const QString& folder, const QString& name, QString& format);
Result SaveFilenameTemplate(const QString& folder, const QString& name, const QString& format);
Result DeleteFilenameTemplate(const QString& folder, const QString& name);
Result RenameFilenameTemplate(const QString& folder, const QString& name, const QString& newName);
// The first template (in list order) whose format is exactly this text, or empty.
QString FindTemplateByFormat(const QString& folder, const QString& format);
