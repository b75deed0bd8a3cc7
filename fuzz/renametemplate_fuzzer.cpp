// Reads any bytes as a rename template; a template that reads is written and read again, and
// the second writing must give the same bytes as the first.
#include "wizards/naming/rename_template.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TRenameTemplate read;
    if (!ParseRenameTemplate(bytes, read))
        return 0;
    const QByteArray first = RenderRenameTemplate(read);
    TRenameTemplate again;
    if (!ParseRenameTemplate(first, again) || RenderRenameTemplate(again) != first ||
        again.rows != read.rows)
        std::abort();
    return 0;
}
