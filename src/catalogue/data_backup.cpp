/*
 * Copies the program's data folder to a backup and back again, one group at a time: databases,
 * skins, templates and wallpapers. Both directions share copyGroup(), except that restored
 * databases go through restoreDatabases(), which checks them first and closes and reopens the
 * catalogue in use. When the data carries a server note, the database group is not copied and the
 * note is reported instead. Plain files that fail to copy are passed over, whereas a folder that
 * cannot be created stops the run. Groups finished before such a stop stay copied.
 */
#include "catalogue/data_backup.h"

#include "base/files/program_folder.h"
#include "catalogue/catalogue_copy.h"
#include "catalogue/dm_orvane.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace databackup {
namespace {

// The template folders a backup copies, below "Templates/".
const char* const kTemplateFolders[] = {"FN2TWiz",          "MakeList/DBHTML",
                                        "MakeList/DBPlainText", "MakeList/HTML",
                                        "MakeList/PlainText",   "Rename"};

// The folder of each group inside a data folder.
QString groupFolder(Group group)
{
    switch (group) {
    case Group::Databases:
        return "Databases";
    case Group::Skins:
        return "Skins";
    case Group::Templates:
        return "Templates";
    case Group::Wallpapers:
        return "Wallpaper";
    }
    return {};
}

Result makeFolder(const QString& path)
{
    // mkpath also creates missing parents and succeeds when the folder already exists, so repeated
    // backups into one place work.
    if (QDir().mkpath(path))
        return {};
    return Result::failure(QString("Cannot create the folder %1.").arg(path));
}

// Copies the files of one folder (not its subfolders) that match the filters, overwriting.
// A file that cannot be copied is skipped.
void copyFiles(const QString& from, const QString& to, const QStringList& filters)
{
    const QDir source(from);
    // A source folder that does not exist is no error; the target keeps what it has.
    if (!source.exists())
        return;
    const QStringList names =
        source.entryList(filters, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        const QString target = to + name;
        // Copied beside the target first: a failed copy does not cost the earlier file.
        const QString partial = target + ".part";
        // QFile::copy does not overwrite, so a ".part" file left by an interrupted run would
        // otherwise block this copy.
        QFile::remove(partial);
        if (!QFile::copy(from + name, partial)) {
            QFile::remove(partial);
            continue;
        }
        // QFile::rename does not overwrite either, so the old file has to go first. This happens
        // only once the full copy lies beside it.
        QFile::remove(target);
        if (!QFile::rename(partial, target))
            QFile::remove(partial);
    }
}

// Copies one group from data folder `from` into data folder `to` (both with a trailing "/").
Result copyGroup(Group group, const QString& from, const QString& to,
                 const QStringList& databaseFiles)
{
    switch (group) {
    case Group::Databases: {
        if (auto r = makeFolder(to + "Databases"); !r)
            return r;
        for (const QString& name : databaseFiles) {
            const QString source = from + "Databases/" + name;
            // The online backup of SQLite: consistent while the catalogue is open and being
            // written. A file that is missing or cannot be read is skipped.
            if (QFileInfo(source).isFile())
                cataloguecopy::CopyCatalogueFile(source, to + "Databases/" + name);
        }
        return {};
    }
    case Group::Skins:
        if (auto r = makeFolder(to + "Skins"); !r)
            return r;
        copyFiles(from + "Skins/", to + "Skins/", {"*.skn", "*.SKN"});
        return {};
    case Group::Templates:
        // All template folders are created before the first file is copied, so a folder that
        // cannot be made ends the group with no template copied.
        for (const char* sub : kTemplateFolders)
            if (auto r = makeFolder(to + "Templates/" + sub); !r)
                return r;
        for (const char* sub : kTemplateFolders)
            copyFiles(from + "Templates/" + sub + "/", to + "Templates/" + sub + "/", {"*"});
        return {};
    case Group::Wallpapers:
        if (auto r = makeFolder(to + "Wallpaper"); !r)
            return r;
        copyFiles(from + "Wallpaper/", to + "Wallpaper/", {"*"});
        return {};
    }
    return {};
}

// The order in which groups are handled and progress is counted; databases come first. Its length
// must match kGroupCount.
constexpr Group kGroups[kGroupCount] = {Group::Databases, Group::Skins, Group::Templates,
                                        Group::Wallpapers};

// The catalogue files of a backup, all checked before any is copied.
Result restoreDatabases(const DataFolders& data, const QString& source,
                        const CatalogueHooks& hooks)
{
    QStringList present;
    for (const QString& name : data.databaseFiles) {
        const QString file = source + "Databases/" + name;
        if (!QFileInfo(file).isFile())
            continue;
        // One unusable file refuses the whole database group while nothing has been closed or
        // replaced: with two catalogues and a damaged second one, the first is not restored
        // either. Files absent from the backup are simply left out.
        if (auto s = cataloguecopy::CheckCatalogueFile(file); !s)
            return Result::failure(
                QString("The catalogue was not restored; it is as it was before.\n%1")
                    .arg(s.message));
        present.append(name);
    }
    if (auto r = makeFolder(data.dataFolder + "Databases"); !r)
        return r;
    Result result;
    for (const QString& name : present) {
        const QString target = data.dataFolder + "Databases/" + name;
        // Compared as absolute paths, so a relative spelling of the open catalogue is still
        // recognised.
        const bool open = !data.openCatalogue.isEmpty() &&
                          QFileInfo(target).absoluteFilePath() ==
                              QFileInfo(data.openCatalogue).absoluteFilePath();
        // The open catalogue is closed before its file is replaced. Both hooks may be empty, in
        // which case that step is skipped.
        if (open && hooks.close)
            hooks.close();
        const SqlStatus replaced =
            cataloguecopy::ReplaceCatalogueFile(target, source + "Databases/" + name);
        // A failed replacement is recorded and the loop goes on, so the remaining catalogues still
        // get their turn and the closed one is reopened below whatever the outcome.
        if (!replaced)
            result.fail(QString("The catalogue %1 was not restored; it is as it was before.\n%2")
                            .arg(name, replaced.message));
        if (open && hooks.reopen)
            result.add(hooks.reopen());
    }
    return result;
}

} // namespace

bool Groups::has(Group group) const
{
    switch (group) {
    case Group::Databases:
        return databases;
    case Group::Skins:
        return skins;
    case Group::Templates:
        return templates;
    case Group::Wallpapers:
        return wallpapers;
    }
    return false;
}

DataFolders ProgramDataFolders(const QString& dataSource, const QString& dataSource97)
{
    DataFolders data;
    data.dataFolder = GetProgramFolder() + "data/";
    for (const QString& source : {dataSource, dataSource97}) {
        const QString name = QFileInfo(TdmOrvane::DatabaseFileForSource(source)).fileName();
        // Both data sources may name the same file; it is listed once so that it is not copied or
        // restored twice.
        if (!data.databaseFiles.contains(name))
            data.databaseFiles.append(name);
    }
    return data;
}

Result Backup(const DataFolders& data, const QString& target, BackupMode mode,
              const Groups& groups, BatchProgress& progress)
{
    const QString root = AddTrailingBackslash(target);
    // A full backup refuses to write into an existing backup folder. A backup of chosen groups has
    // no such check and overwrites files of the same name.
    if (mode == BackupMode::All && QFileInfo(root + kBackupFolder).isDir())
        return Result::failure(kBackupExists);
    progress.SetCommand("Backing up data...");
    progress.SetMaximum(kGroupCount);
    QString to = root;
    if (mode == BackupMode::All) {
        // A full backup gets its own folder with "Data/" inside; chosen groups go straight into
        // the target folder.
        to = root + kBackupFolder + "/Data/";
        if (auto r = makeFolder(to); !r)
            return r;
    }
    Result result;
    for (int i = 0; i < kGroupCount; ++i) {
        const Group group = kGroups[i];
        if (mode == BackupMode::All || groups.has(group)) {
            if (group == Group::Databases && !data.serverNote.isEmpty()) {
                result.note(data.serverNote);
            } else if (auto r = copyGroup(group, data.dataFolder, to, data.databaseFiles); !r) {
                return r;
            }
        }
        // Groups that were not chosen count as steps too, so the progress reaches its maximum in
        // either mode.
        progress.StepFile(i + 1, kGroupCount);
    }
    return result;
}

Result Restore(const DataFolders& data, const QString& restorePath, const CatalogueHooks& hooks,
               BatchProgress& progress)
{
    const QString root = AddTrailingBackslash(restorePath);
    // An "All" backup keeps its data in "Data/"; a folder picked by hand may spell it "data/".
    QString source = root + "data/";
    // "data/" wins when it exists; on a file system that ignores case both spellings find the same
    // folder.
    if (!QFileInfo(source).isDir() && QFileInfo(root + "Data/").isDir())
        source = root + "Data/";
    // Only groups with a folder in the backup are restored; for the others the program's present
    // data is left alone.
    bool present[kGroupCount];
    for (int i = 0; i < kGroupCount; ++i)
        present[i] = QFileInfo(source + groupFolder(kGroups[i])).isDir();
    if (auto r = makeFolder(data.dataFolder); !r)
        return r;
    progress.SetCommand("Restoring data...");
    progress.SetMaximum(kGroupCount);
    Result result;
    for (int i = 0; i < kGroupCount; ++i) {
        const Group group = kGroups[i];
        if (present[i]) {
            if (group == Group::Databases && !data.serverNote.isEmpty()) {
                result.note(data.serverNote);
            } else if (group == Group::Databases) {
                // A database failure is added to the result and the other groups are still
                // restored, unlike a failure in copyGroup(), which ends the loop.
                result.add(restoreDatabases(data, source, hooks));
            } else if (auto r = copyGroup(group, source, data.dataFolder, {}); !r) {
                // Added to the result rather than returned alone, so notes and failures from
                // earlier groups are kept.
                result.add(r);
                return result;
            }
        }
        progress.StepFile(i + 1, kGroupCount);
    }
    return result;
}

} // namespace databackup
