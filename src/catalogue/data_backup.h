#pragma once

#include "base/batch/batch_progress.h"
#include "base/batch/result.h"

#include <QString>
#include <QStringList>

#include <functional>

// Backup and restore of the program's data folder: the catalogue's database files, skins,
// templates and wallpapers, copied to a folder of the user's choice and back.
namespace databackup {

enum class Group { Databases, Skins, Templates, Wallpapers };
constexpr int kGroupCount = 4;

struct Groups
{
    bool databases = true;
    bool skins = true;
    bool templates = true;
    bool wallpapers = true;
    bool has(Group group) const;
};

enum class BackupMode {
    All,    // everything into <target>Orvane-Backup/Data/
    Custom, // the chosen groups directly into <target>
};

// Where the data live and which database files belong to the catalogue.
struct DataFolders
{
    QString dataFolder;          // the program's data folder, with a trailing "/"
    QStringList databaseFiles;   // file names in dataFolder + "Databases/"
    // The catalogue file the program has open ("" when none or not a file): restoring it
    // closes the connection first and opens it again after.
    QString openCatalogue;
    // Not empty when the catalogue lives on a database server: the database group then copies
    // no files and says so with this text.
    QString serverNote;
};

// The data folders of this program: data/ of the Orvane home and the database files of the two
// data source names.
DataFolders ProgramDataFolders(const QString& dataSource, const QString& dataSource97);

// The folder name an "All" backup makes in its target.
inline constexpr char kBackupFolder[] = "Orvane-Backup";

// The text shown when the target of an "All" backup already holds a backup.
inline constexpr char kBackupExists[] = "The specified backup path already exists";

// Hooks around the replacement of the open catalogue.
struct CatalogueHooks
{
    std::function<void()> close;
    std::function<Result()> reopen;
};

// Copies the data into target. Each group copied (or not) steps the progress, "File n of 4".
// Files that cannot be read are skipped; a folder that cannot be made ends the backup with the
// message, files copied until then stay.
Result Backup(const DataFolders& data, const QString& target, BackupMode mode,
              const Groups& groups, BatchProgress& progress);

// Copies back what a backup at restorePath ("<restorePath>data/<group>") holds. Catalogue
// files are checked first (integrity, catalogue, schema version); one that fails is refused
// with its message and no catalogue file is changed. The open catalogue is closed around its
// replacement and opened again.
Result Restore(const DataFolders& data, const QString& restorePath, const CatalogueHooks& hooks,
               BatchProgress& progress);

} // namespace databackup
