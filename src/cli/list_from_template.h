#pragma once

#include "listmaking/list_templates.h"

class ListSource;

namespace cli {

// Reads the template (its kind by its extension: the dialect's HTML extension, else plain),
// prints its warnings, and writes the list of the rows to outFile; prints what went wrong.
// True when the list was written whole.
bool WriteListFromTemplate(const QString& templateFile, const TemplateDialect& dialect,
                           ListSource& rows, const QString& outFile);

} // namespace cli
