#pragma once

#include "catalogue/sql_status.h"

#include <QLocale>
#include <QSqlDatabase>
#include <QString>

// What the properties dialogs of the Database Explorer's tree nodes show and change.
namespace catalogueproperties {

struct CollectionInfo
{
    int aliases = 0;
    int folders = 0; // an alias's pseudo-folder of its own files counts as a folder
    int files = 0;
    QString date, time, dateModified, timeModified;
};

struct AliasInfo
{
    int folders = 0;
    int files = 0;
    int iconIndex = 0;
    QString mapPath; // as the user knows it (a stored name turned back into the path)
    QString date, time, dateModified, timeModified;
};

struct FolderInfo
{
    int subfolders = 0; // every folder below it, at any depth
    // The files of those sub-folders, not the folder's own; the folder's own files when it
    // has no sub-folders.
    int files = 0;
};

SqlStatus ReadCollection(QSqlDatabase& db, int cid, CollectionInfo& info);
SqlStatus ReadAlias(QSqlDatabase& db, int aid, AliasInfo& info);
SqlStatus ReadFolder(QSqlDatabase& db, int folderId, FolderInfo& info);
SqlStatus CountFavorites(QSqlDatabase& db, int& count);

// Renames a collection and dates the change.
SqlStatus RenameCollection(QSqlDatabase& db, int cid, const QString& name);
// Changes an alias's name, icon and map path (a trailing "/" added) and dates the change. The
// catalogue content is not rescanned.
SqlStatus UpdateAlias(QSqlDatabase& db, int aid, const QString& name, int iconIndex,
                      const QString& mapPath);

// prefix + the date in the locale's order of day, month and year joined by its date separator
// + ", " + the time joined by its time separator. date is "YYYYMMDD", time "HHMMSS".
QString FormatCatalogueDate(const QString& prefix, const QString& date, const QString& time,
                            const QLocale& locale = QLocale());

} // namespace catalogueproperties
