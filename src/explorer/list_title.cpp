/*
 * Finds the folder shared by a set of paths by shrinking one prefix, and gives its last name.
 */
#include "explorer/list_title.h"

#include <algorithm>

QString CommonFolderName(const QStringList& folders)
{
    if (folders.isEmpty())
        return {};
    QString common = folders.first();
    for (const QString& folder : folders) {
        qsizetype same = 0;
        const qsizetype shorter = std::min(common.size(), folder.size());
        while (same < shorter && common[same] == folder[same])
            ++same;
        // Back to the last "/" both share, so that "/a/Rock" and "/a/Rap" share "/a/".
        common.truncate(common.lastIndexOf('/', same - 1) + 1);
        if (common.isEmpty())
            return {};
    }
    // Chopping the slash here would leave an empty name.
    if (common == "/")
        return common;
    // "/music/Rock/" becomes "/music/Rock" and then "Rock".
    const QString withoutSlash = common.chopped(1);
    return withoutSlash.mid(withoutSlash.lastIndexOf('/') + 1);
}
