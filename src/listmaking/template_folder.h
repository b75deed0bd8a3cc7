#pragma once

#include "base/batch/result.h"

#include <QString>
#include <QStringList>

// The templates of one kind in their folder: named by their file names without the extension.
QStringList TemplateNames(const QString& folder, const QString& extension);
// The file of a template name; the extension is added when missing.
QString TemplatePath(const QString& folder, const QString& name, const QString& extension);
// A name that cannot leave the folder or hide a file: not empty, no "/", not "." or "..".
bool IsTemplateName(const QString& name);
Result DeleteTemplate(const QString& folder, const QString& name, const QString& extension);
// Refuses a new name that is already a template ("A template with the name ... already exists.").
Result RenameTemplate(const QString& folder, const QString& name, const QString& newName,
                      const QString& extension);
