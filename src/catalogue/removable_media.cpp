/*
 * Compares a file's path with the two media folders and swaps one folder prefix for another, as
 * text, without touching the disk.
 */
#include "catalogue/removable_media.h"

#include "base/files/program_folder.h"

namespace removablemedia {
namespace {

bool below(const QString& file, const QString& folder)
{
    return !folder.isEmpty() && file.startsWith(AddTrailingBackslash(folder));
}

} // namespace

int MediumOf(const QString& file, const QString& medium1, const QString& medium2)
{
    if (below(file, medium1))
        return 1;
    if (below(file, medium2))
        return 2;
    return 0;
}

// With "/m/a" and "/m/b", "/m/a/x.mp3" becomes "/m/b/x.mp3"; a file outside fromFolder or an empty
// target returns the file unchanged.
QString OnMedium(const QString& file, const QString& fromFolder, const QString& toFolder)
{
    if (!below(file, fromFolder) || toFolder.isEmpty())
        return file;
    return AddTrailingBackslash(toFolder) + file.mid(AddTrailingBackslash(fromFolder).size());
}

} // namespace removablemedia
