#pragma once

#include "base/batch/batch_progress.h"
#include "base/batch/result.h"
#include "listmaking/list_templates.h"

class ListSource;

// The lists the wizards write, row by row as a stream into a new file that replaces the old one
// only when complete. A row that cannot be read ends the list there, as the wizards always did:
// the rows before it and the footer are written, and the result says why it ended. A stop
// ends it between rows the same way, without a message.
Result WritePlainList(const QString& outFile, ListSource& rows, const PlainTemplate& plain,
                      BatchProgress& progress);
// A page of catalogue records has no generator line in its head.
enum class PageHead { WithGenerator, WithoutGenerator };
Result WriteHtmlPage(const QString& outFile, ListSource& rows, const HtmlTemplate& html,
                     BatchProgress& progress, PageHead head = PageHead::WithGenerator);

// The message of a row that ends a list.
QString ListRowError(const QString& reason);
