// Reads any bytes as a plain text and as an HTML list template, of file lists and of catalogue
// lists; a template that reads is written and read again, and the second writing must give the
// same bytes as the first.
#include "listmaking/list_templates.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList warnings;
    for (const TemplateDialect* dialect : {&FileTemplates(), &CatalogueTemplates()}) {
        PlainTemplate plain;
        if (ParsePlainTemplate(bytes, plain, warnings, *dialect)) {
            const QByteArray first = RenderPlainTemplate(plain, *dialect);
            PlainTemplate again;
            if (!ParsePlainTemplate(first, again, warnings, *dialect) ||
                RenderPlainTemplate(again, *dialect) != first)
                std::abort();
        }
        HtmlTemplate html;
        if (ParseHtmlTemplate(bytes, html, warnings, *dialect)) {
            const QByteArray first = RenderHtmlTemplate(html, *dialect);
            HtmlTemplate again;
            if (!ParseHtmlTemplate(first, again, warnings, *dialect) ||
                RenderHtmlTemplate(again, *dialect) != first)
                std::abort();
        }
    }
    return 0;
}
