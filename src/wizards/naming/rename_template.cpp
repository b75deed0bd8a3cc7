/*
 * Loads and saves a rename template as a file, leaving the format itself to ParseRenameTemplate
 * and RenderRenameTemplate.
 */
#include "wizards/naming/rename_template.h"

#include "base/files/atomic_file_write.h"
#include "base/files/bounded_file_read.h"

namespace {

constexpr qint64 kMaxTemplateBytes = 4 * kMegabyte;

} // namespace

Result ReadRenameTemplate(const QString& fileName, TRenameTemplate& out)
{
    const BoundedFileRead read = ReadRegularFile(fileName, kMaxTemplateBytes);
    if (!read.ok)
        return Result::failure("Cannot read the template " + fileName + ": " + read.error);
    TRenameTemplate parsed = out;
    if (Result r = ParseRenameTemplate(read.bytes, parsed); !r)
        return r;
    // Set after parsing, which carries over the old name: /t/Album.hrw gives Album.hrw, and a path
    // without a slash is kept whole, as lastIndexOf then gives -1.
    parsed.name = fileName.mid(fileName.lastIndexOf('/') + 1);
    out = parsed;
    return {};
}

Result WriteRenameTemplate(const QString& fileName, const TRenameTemplate& rename)
{
    if (const QString error = WriteFileReplacing(fileName, RenderRenameTemplate(rename));
        !error.isEmpty())
        return Result::failure("Cannot write the template " + fileName + ": " + error);
    return {};
}
