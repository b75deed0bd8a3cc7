// Reads any bytes as a plain text and as an HTML list template; a template that reads is
// written and read again, and the second writing must give the same bytes as the first.
#include "listmaking/list_templates.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList warnings;
    PlainTemplate plain;
    if (ParsePlainTemplate(bytes, plain, warnings)) {
        const QByteArray first = RenderPlainTemplate(plain);
        PlainTemplate again;
        if (!ParsePlainTemplate(first, again, warnings) || RenderPlainTemplate(again) != first)
            std::abort();
    }
    HtmlTemplate html;
    if (ParseHtmlTemplate(bytes, html, warnings)) {
        const QByteArray first = RenderHtmlTemplate(html);
        HtmlTemplate again;
        if (!ParseHtmlTemplate(first, again, warnings) || RenderHtmlTemplate(again) != first)
            std::abort();
    }
    return 0;
}
