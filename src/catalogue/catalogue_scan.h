#pragma once

#include "catalogue/catalogue_record.h"
#include "catalogue/folder_scan.h"
#include "catalogue/sql_status.h"
#include "catalogue/stored_text.h"

#include <QStringList>
#include <QVariantList>
#include <functional>
#include <map>
#include <optional>

class RecordPrefetch;
class TdmOrvane;
struct AliasPlan;

// Progress of a scan: command texts ("Building tree...", "Processing: <folder>") and one step
// per stored folder; the window shows them and keeps itself responsive.
struct ScanProgress {
    std::function<void(const QString& command)> setCommand = [](const QString&) {};
    std::function<void()> step = [] {};
    // Asked after each folder; true ends the scan with nothing written.
    std::function<bool()> stopRequested = [] { return false; };
};

// Fills the catalogue: collections, aliases and the scan of an alias's folder.
class CatalogueScan
{
public:
    CatalogueScan(TdmOrvane& dm, CatalogueRecordReader reader, ScanProgress progress = {});

    // Fails with "Collection \"%s\" already exists in the database" for a known name. The
    // check and the insert are one write transaction, so two programs adding one name at the
    // same moment make one collection.
    SqlStatus AddCollection(const QString& name);
    // Maps mappedFolder into the collection as an alias and scans it. Refuses an empty or
    // duplicate name with the user's message; the name is checked again in the transaction that
    // writes the alias. A folder without audio files makes no alias (ok, aliasId -1). Names that
    // are not UTF-8 are stored byte for byte (storedtext::storedName).
    SqlStatus AddAlias(int cid, const QString& collectionName, const QString& mappedFolder,
                       const QString& aliasName, int iconIndex);
    // Full reads every file again; Incremental reads only files whose size or modification
    // time differ from the last incremental sync's (and files it has not seen): the records of
    // the others keep their ids, favourites and edits.
    enum class SyncMode { Full, Incremental };
    // Rebuilds an alias from its folder: same name, folder, icon and creation date, new rows.
    // A folder of the alias that cannot be read (the mapped one missing, a subfolder without
    // permission) fails the sync and keeps the alias as it was.
    SqlStatus SyncAlias(int aid, SyncMode mode = SyncMode::Full);
    // What the last incremental sync did with the alias's files.
    struct SyncCounts
    {
        int kept = 0;    // unchanged, not read
        int read = 0;    // new or changed, read
        int removed = 0; // gone from the folder
    };
    const SyncCounts& lastSyncCounts() const { return m_syncCounts; }

    // The message of a scan the user stopped: the catalogue is as it was before it.
    static constexpr char kStopped[] = "The scan was stopped; the catalogue was left as it was.";

    int ReadLastFolderId();
    // The alias made or rebuilt by the last AddAlias/SyncAlias, -1 when none.
    int lastAliasId() const { return m_lastAliasId; }
    // Problems met on the way that did not stop the scan (unreadable files, failed inserts).
    const QStringList& reports() const { return m_reports; }

private:
    // Walks the folder: the folders and files to store. Reads nothing of the catalogue but
    // whether it can keep a name. For the incremental sync each file's stamp is taken on the
    // walk, and the caller chooses the files to read (otherwise plan.work lists them all).
    void planAlias(const QString& mappedFolder, AliasPlan& plan, bool incremental);
    // Writes the alias with its rows, inside the caller's transaction; created is the creation
    // stamp of an alias being rebuilt, none for a new alias.
    SqlStatus writeAlias(int cid, const QString& name, const QString& mappedFolder, int iconIndex,
                         const std::optional<storedtext::Stamp>& created, AliasPlan& plan);
    SqlStatus checkAliasName(int cid, const QString& collectionName, const QString& aliasName);
    SqlStatus StoreRootFiles(int aid, RecordPrefetch& prefetch, std::size_t& next);
    SqlStatus StoreFolderTree(int aid, const QString& mappedFolder,
                              const folderscan::FolderTree& tree, RecordPrefetch& prefetch,
                              std::size_t& next);
    // Stores the records of one prefetched folder under its folder id.
    void StoreFolderFiles(RecordPrefetch& prefetch, std::size_t item, int folderId);
    SqlStatus insertFolder(int aid, int parentId, const QString& name, bool hasFiles,
                           int& newId);
    // The values of a file's record after its folder id, in the insert's column order.
    static QVariantList recordValues(const QString& name, const CatalogueRecord& record);
    // The alias's stored folders by their path below the mapped folder ("" for its own files):
    // id and "has files" mark. followable false when the stored tree cannot be followed (a
    // folder whose parent is missing, a path twice).
    struct StoredFolder
    {
        int id = 0;
        bool hasFiles = false;
    };
    SqlStatus readStoredFolders(int aid, std::map<QString, StoredFolder>& stored,
                                bool& followable);
    // Whether the alias's stored folders are the walk's, each with its own files or not; ids
    // receives the stored folder ids by path below the mapped folder.
    bool sameFolders(int aid, const AliasPlan& plan, std::map<QString, int>& ids);
    // Brings the records of unchanged folders up to date: changed files rewritten, new ones
    // added, gone ones removed, the others not written at all.
    SqlStatus refreshRecords(int aid, AliasPlan& plan, const std::map<QString, int>& folderIds,
                             const storedtext::Stamp& now);

    // The incremental sync inside the caller's transaction; usable false when the stored
    // folders cannot be matched with the walk (the caller then rebuilds the alias).
    // The alias's date and time of change set to now.
    SqlStatus markAliasModified(int aid, const storedtext::Stamp& now);
    SqlStatus incrementalRefresh(int aid, AliasPlan& plan, const storedtext::Stamp& now,
                                 bool& usable);
    // Stored folders brought in line with the walk: new ones added, gone ones removed (their
    // records with them). ids receives every folder's id by path below the mapped folder.
    SqlStatus alignFolders(int aid, const AliasPlan& plan, std::map<QString, int>& ids,
                           bool& usable);

    TdmOrvane& m_dm;
    CatalogueRecordReader m_reader;
    ScanProgress m_progress;
    int m_lastAliasId = -1;
    QStringList m_reports;
    QStringList m_unreadableFolders; // of the last walk
    SyncCounts m_syncCounts;
};
