/*
 * Fills and refreshes the catalogue from the disk: it walks a mapped folder, reads its audio files
 * into records and writes alias, folder and record rows. planAlias does the walk without touching
 * the database; after it, writeAlias inserts everything anew, or refreshRecords writes just the
 * differences. Both rely on one order of folders, the root first and then pre-order, in which the
 * work list was filled. AddAlias and SyncAlias open the transaction around the writes, so the
 * helpers must run inside it, and an error or a stop returns before the commit. Unreadable files
 * are collected in m_reports without ending the scan.
 */
#include "catalogue/catalogue_scan.h"

#include "catalogue/alias_plan.h"

#include "base/files/program_folder.h"
#include "base/files/local_file_checks.h"
#include "base/files/local_path.h"
#include "catalogue/catalogue_dialect.h"
#include "catalogue/catalogue_writer.h"
#include "catalogue/dm_orvane.h"
#include "catalogue/record_prefetch.h"
#include "catalogue/scoped_transaction.h"
#include "catalogue/stored_text.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
#include <QVariant>

#include <map>

#include <unistd.h>

using storedtext::recordNullable;
using storedtext::recordText;

namespace {

// Used for the record rules: a file "intro.mp3" without an artist tag is stored with the artist
// "intro.mp3".
QString orFallback(const QString& value, const QString& fallback)
{
    return value.isEmpty() ? fallback : value;
}

// A path for a message: bytes that are not UTF-8 shown as replacement marks.
QString visibleName(const QString& path)
{
    return QString::fromUtf8(QByteArray::fromStdString(LocalPath(path)));
}

} // namespace

CatalogueScan::CatalogueScan(TdmOrvane& dm, CatalogueRecordReader reader, ScanProgress progress)
    : m_dm(dm), m_reader(std::move(reader)), m_progress(std::move(progress))
{
}

// The search for the name and the insert share one transaction, so no other program can add the
// same name in between. The dialect decides when two names count as equal.
SqlStatus CatalogueScan::AddCollection(const QString& name)
{
    QSqlDatabase& db = m_dm.database();
    ScopedTransaction transaction(db);
    if (!transaction.active())
        return transaction.beginStatus();
    QSqlQuery q(db);
    q.prepare("SELECT cid FROM tblCollection WHERE " + DialectOf(db).CompareText("name", "="));
    q.addBindValue(name);
    if (!q.exec())
        return SqlStatus::fromQuery(q);
    if (q.next())
        return SqlStatus::failure(
            QString("Collection \"%1\" already exists in the database").arg(name));
    // The query object is used again for the insert, so the search is closed first.
    q.finish();
    const storedtext::Stamp now = storedtext::stampNow();
    q.prepare("INSERT INTO tblCollection ( name, fldDate, fldTime, fldDateM, fldTimeM ) "
              "VALUES ( ?, ?, ?, ?, ? )");
    // The order follows the column list. A new collection carries the same stamp as its creation
    // and its change.
    for (const QString& v : {name, now.date, now.time, now.date, now.time})
        q.addBindValue(v);
    if (!q.exec())
        return cataloguewriter::WriteFailure(db, q.lastError());
    return transaction.commit();
}

// Alias names are unique within a collection, not across the catalogue. This opens no transaction,
// so the answer holds for a later insert only if the caller already has one open.
SqlStatus CatalogueScan::checkAliasName(int cid, const QString& collectionName,
                                        const QString& aliasName)
{
    QSqlQuery q(m_dm.database());
    q.prepare("SELECT aid FROM tblAlias WHERE cid=? AND " +
              DialectOf(m_dm.database()).CompareText("name", "="));
    q.addBindValue(cid);
    q.addBindValue(aliasName);
    if (!q.exec())
        return SqlStatus::fromQuery(q);
    if (q.next())
        return SqlStatus::failure(QString("Alias \"%1\" already exists in collection \"%2\"")
                                      .arg(aliasName, collectionName));
    return {};
}

// The walk comes before the transaction, so listing a large folder does not hold up other users of
// the database. The files themselves are read later, while writeAlias stores them.
SqlStatus CatalogueScan::AddAlias(int cid, const QString& collectionName,
                                  const QString& mappedFolder, const QString& aliasName,
                                  int iconIndex)
{
    m_lastAliasId = -1;
    m_reports.clear();
    if (aliasName.isEmpty())
        return SqlStatus::failure("An alias cannot have a zero-length string as a name.");
    // Relative folder paths are appended directly to this text, as in "/music/" + "Rock/", so it
    // has to end with a separator.
    const QString mapped = AddTrailingBackslash(mappedFolder);
    // Checked before the walk, so that a known name is refused at once, and again below where
    // nothing can come between the check and the insert.
    if (auto s = checkAliasName(cid, collectionName, aliasName); !s)
        return s;

    m_progress.setCommand("Building tree...");
    AliasPlan plan;
    planAlias(mapped, plan, false);
    if (m_progress.stopRequested())
        return SqlStatus::failure(kStopped);
    // A folder without audio is no error, yet no alias is made: the status is a success and
    // m_lastAliasId stays -1.
    if (!plan.hasFolders)
        return {};
    m_progress.setCommand("Adding files...");
    ScopedTransaction transaction(m_dm.database());
    if (!transaction.active())
        return transaction.beginStatus();
    if (auto s = checkAliasName(cid, collectionName, aliasName); !s)
        return s;
    if (auto s = writeAlias(cid, aliasName, mapped, iconIndex, std::nullopt, plan); !s) {
        m_lastAliasId = -1;
        return cataloguewriter::NameTheServer(m_dm.database(), s);
    }
    // writeAlias has already set m_lastAliasId. When the commit fails that row does not exist, so
    // the id is taken back.
    if (auto s = transaction.commit(); !s) {
        m_lastAliasId = -1;
        return cataloguewriter::NameTheServer(m_dm.database(), s);
    }
    return {};
}

// Tries the route with the fewest writes first: the incremental refresh, then an update in place
// when the folder tree is unchanged, and last a delete and full rebuild. The first two keep the
// alias id. The rebuild inserts new alias, folder and record rows, so ids held from before must
// not be used after it; m_lastAliasId names the current alias.
SqlStatus CatalogueScan::SyncAlias(int aid, SyncMode mode)
{
    m_lastAliasId = -1;
    m_reports.clear();
    m_syncCounts = {};
    QSqlQuery q(m_dm.database());
    const QString readAlias =
        "SELECT cid, name, mappath, icoidx, fldDate, fldTime FROM tblAlias WHERE aid=?";
    q.prepare(readAlias);
    q.addBindValue(aid);
    if (!q.exec())
        return SqlStatus::fromQuery(q);
    if (!q.next())
        return SqlStatus::failure(QString("Alias %1 does not exist.").arg(aid));
    const QString name = q.value(1).toString();
    const QString mappedFolder = storedtext::nameFromStore(q.value(2).toString());
    // Ends the read here, so that no statement stays open on the connection during the walk, which
    // can take long.
    q.finish();
    // A folder that cannot be reached (a disc not inserted, a drive not mounted) is no folder
    // without audio: rebuilding from it would throw the whole alias away.
    // POSIX, not QFileInfo: the folder's name need not be UTF-8.
    if (!IsFolder(mappedFolder) ||
        ::access(LocalPath(mappedFolder).c_str(), R_OK | X_OK) != 0)
        return SqlStatus::failure(QString("The folder %1 of alias \"%2\" cannot be read; the "
                                          "alias was left as it is.")
                                      .arg(mappedFolder, name));
    m_progress.setCommand(QString("Synchronizing Alias \"%1\"").arg(name));
    AliasPlan plan;
    // The incremental sync takes each file's stamp on the walk, from its open folder.
    const bool incremental = mode == SyncMode::Incremental;
    planAlias(mappedFolder, plan, incremental);
    if (m_progress.stopRequested())
        return SqlStatus::failure(kStopped);
    // Records of a folder that could not be read would be lost: keep the old alias instead.
    if (!m_unreadableFolders.isEmpty()) {
        // The sync failed, but the alias still exists, so its id is reported all the same.
        m_lastAliasId = aid;
        return SqlStatus::failure(QString("Some folders of alias \"%1\" cannot be read; the "
                                          "alias was left as it is.")
                                      .arg(name));
    }

    // The old rows and the new ones change together: a failed rebuild keeps the old alias. The
    // alias is read again under the write lock, as another program may have changed it.
    ScopedTransaction transaction(m_dm.database());
    if (!transaction.active())
        return transaction.beginStatus();
    q.prepare(readAlias);
    q.addBindValue(aid);
    if (!q.exec())
        return SqlStatus::fromQuery(q);
    if (!q.next())
        return SqlStatus::failure(
            QString("Alias \"%1\" was removed or rebuilt by another program.").arg(name));
    const int cid = q.value(0).toInt();
    const int icon = q.value(3).toInt();
    const storedtext::Stamp created{q.value(4).toString(), q.value(5).toString()};
    q.finish();
    const storedtext::Stamp now = storedtext::stampNow();
    // Done inside the transaction, so a sync given up later leaves the collection's date unchanged
    // as well.
    q.prepare("UPDATE tblCollection SET fldDateM=?, fldTimeM=? WHERE cid=?");
    q.addBindValue(now.date);
    q.addBindValue(now.time);
    q.addBindValue(cid);
    q.exec();
    // Incremental: records of files whose size and modification time did not change are kept
    // as they are; folders are added and removed in place.
    if (plan.hasFolders && incremental) {
        // Two separate answers: the status tells of an error and ends the sync, while usable tells
        // whether this route could handle the stored tree. With usable false the same transaction
        // goes on to the slower routes.
        bool usable = false;
        if (auto s = incrementalRefresh(aid, plan, now, usable); !s)
            return s;
        if (usable) {
            if (auto s = transaction.commit(); !s)
                return cataloguewriter::NameTheServer(m_dm.database(), s);
            m_lastAliasId = aid;
            return {};
        }
        // A stored tree this sync cannot follow: every file is read below.
        plan.FillWork();
    }
    // Folders as they were: the records are brought up to date in place, and records that did
    // not change are not written at all.
    if (plan.hasFolders) {
        // sameFolders fills this map with the stored id of each relative path, and refreshRecords
        // looks its folders up in it.
        std::map<QString, int> folderIds;
        if (sameFolders(aid, plan, folderIds)) {
            if (auto s = refreshRecords(aid, plan, folderIds, now); !s)
                return s;
            if (auto s = transaction.commit(); !s)
                return s;
            m_lastAliasId = aid;
            return {};
        }
    }
    // The cascades take the folders and records along. When the walk found no audio at all,
    // nothing is written in their place: the alias is gone after the commit and m_lastAliasId
    // stays -1.
    q.prepare("DELETE FROM tblAlias WHERE aid=?");
    q.addBindValue(aid);
    if (!q.exec())
        return cataloguewriter::WriteFailure(m_dm.database(), q.lastError());
    // The creation stamp read above is passed on, so a rebuilt alias keeps its age and only its
    // change date is new.
    if (plan.hasFolders)
        if (auto s = writeAlias(cid, name, mappedFolder, icon, created, plan); !s) {
            m_lastAliasId = -1;
            return s;
        }
    if (auto s = transaction.commit(); !s) {
        m_lastAliasId = -1;
        return cataloguewriter::NameTheServer(m_dm.database(), s);
    }
    return {};
}

// Turns the walk into a plan: the folder tree and, in storing order, the folders that hold files.
// When no folder was found, hasFolders is false and the tree and folder list stay empty, so
// callers must test it first. m_unreadableFolders is replaced on each call, and SyncAlias uses it
// to decide whether to go on.
void CatalogueScan::planAlias(const QString& mappedFolder, AliasPlan& plan, bool incremental)
{
    plan.mappedFolder = mappedFolder;
    // The incremental sync takes each file's stamp as the file is listed, before it is read.
    folderscan::AudioWalk walk = folderscan::WalkAudioFolders(mappedFolder, incremental);
    m_unreadableFolders = walk.unreadable;
    for (const QString& folder : m_unreadableFolders)
        m_reports.append("Couldn't read the folder " + visibleName(folder) +
                         "; its files are not catalogued.");
    plan.hasFolders = !walk.folders.empty();
    if (!plan.hasFolders)
        return;
    QStringList found;
    // The tree has its own order, so each folder of the walk is found again by its path.
    QHash<QString, std::size_t> position;
    for (std::size_t i = 0; i < walk.folders.size(); ++i) {
        found.append(walk.folders[i].path());
        position.insert(walk.folders[i].path(), i);
    }
    plan.tree = folderscan::BuildFolderTree(found, mappedFolder);
    // Every folder with files, in the order they are stored: the root first, then pre-order.
    auto take = [&](const QString& path) {
        // The folder is moved out of the walk, so each path may be taken once only. A path the
        // walk does not have still gets an empty entry, which keeps the list in step with the tree
        // nodes that have files.
        const auto it = position.constFind(path);
        plan.folders.push_back(it == position.constEnd() ? folderscan::AudioFolder(path)
                                                         : std::move(walk.folders[*it]));
    };
    if (plan.tree.rootHasFiles)
        take(mappedFolder);
    for (const auto& node : plan.tree.nodes)
        if (node.hasFiles)
            take(mappedFolder + node.relativePath);
    // The incremental sync leaves the work list empty, since reading every file is what it tries
    // to avoid. SyncAlias fills it later if that route turns out not to be usable.
    if (!incremental)
        plan.FillWork();
}

// Inserts the alias row, then its folders and records, and sets m_lastAliasId once all are stored.
// The plan's work list is moved away here, so a plan can be written only once.
SqlStatus CatalogueScan::writeAlias(int cid, const QString& name, const QString& mappedFolder,
                                    int iconIndex, const std::optional<storedtext::Stamp>& created,
                                    AliasPlan& plan)
{
    // The alias is dated when its rows are written, after the walk: a new alias is created and
    // changed at the same moment.
    const storedtext::Stamp now = storedtext::stampNow();
    // value_or returns a temporary, which this const reference keeps alive until the function
    // ends. A sync passes the old stamp; a new alias passes none and gets the current one.
    const storedtext::Stamp& made = created.value_or(now);
    const folderscan::FolderTree& tree = plan.tree;
    QSqlQuery q(m_dm.database());
    q.prepare("INSERT INTO tblAlias (cid, name, mappath, roothasfiles, icoidx, fldDate, fldTime, "
              "fldDateM, fldTimeM ) VALUES( ?, ?, ?, ?, ?, ?, ?, ?, ? )" +
              DialectOf(m_dm.database()).ReturningId("aid"));
    q.addBindValue(cid);
    q.addBindValue(name);
    q.addBindValue(storedtext::storedName(mappedFolder));
    q.addBindValue(tree.rootHasFiles ? 1 : 0);
    q.addBindValue(iconIndex);
    q.addBindValue(made.date);
    q.addBindValue(made.time);
    q.addBindValue(now.date);
    q.addBindValue(now.time);
    if (!q.exec())
        return cataloguewriter::WriteFailure(m_dm.database(), q.lastError());
    // Read from the insert's own query before it runs anything else, since ReturningId may make
    // the new id part of that statement's result.
    const int aid = int(InsertedId(m_dm.database(), q));

    RecordPrefetch prefetch(m_reader, std::move(plan.work));
    // Index of the next work item, shared by both storing steps. Only folders with files have an
    // item: with files in the root, in A and in C but none in A/B, item 0 is the root, 1 is A and
    // 2 is C, while A/B gets a tree row and no item.
    std::size_t next = 0;

    if (tree.rootHasFiles)
        if (auto s = StoreRootFiles(aid, prefetch, next); !s)
            return s;
    if (!tree.nodes.empty())
        if (auto s = StoreFolderTree(aid, mappedFolder, tree, prefetch, next); !s)
            return s;
    m_lastAliasId = aid;
    return {};
}

// name and alias start out with the same text. newId is set only when the insert succeeds.
SqlStatus CatalogueScan::insertFolder(int aid, int parentId, const QString& name, bool hasFiles,
                                      int& newId)
{
    QSqlQuery q(m_dm.database());
    q.prepare("INSERT INTO tblTree ( aid, parentid, name, alias, hasfiles ) "
              "VALUES ( ?, ?, ?, ?, ? )" +
              DialectOf(m_dm.database()).ReturningId("id"));
    q.addBindValue(aid);
    q.addBindValue(parentId);
    q.addBindValue(storedtext::storedName(name));
    q.addBindValue(storedtext::storedName(name));
    q.addBindValue(hasFiles ? 1 : 0);
    if (!q.exec())
        return SqlStatus::fromQuery(q);
    newId = int(InsertedId(m_dm.database(), q));
    return {};
}

// Files lying directly in the mapped folder need a tree row to belong to, so a pseudo-folder is
// made for them. It is recognised later by its parent value kRootParent, not by the text "<root>".
SqlStatus CatalogueScan::StoreRootFiles(int aid, RecordPrefetch& prefetch, std::size_t& next)
{
    int id = -1;
    if (auto s = insertFolder(aid, kRootParent, "<root>", true, id); !s)
        return s;
    StoreFolderFiles(prefetch, next++, id);
    m_progress.step();
    // A stop is noticed between folders. Returning a failure here keeps the caller from committing
    // the part already written.
    if (m_progress.stopRequested())
        return SqlStatus::failure(kStopped);
    return {};
}

SqlStatus CatalogueScan::StoreFolderTree(int aid, const QString& mappedFolder,
                                         const folderscan::FolderTree& tree,
                                         RecordPrefetch& prefetch, std::size_t& next)
{
    // Ids by pre-order position, so each node finds its parent's id.
    std::vector<int> ids(tree.nodes.size(), -1);
    for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
        const auto& node = tree.nodes[i];
        // A negative position means the folder lies directly in the mapped folder. Otherwise the
        // parent comes earlier in pre-order, so its id is already in ids; insertFolder writes this
        // node's own id there for its children.
        int parent = node.parentPosition < 0 ? kTopParent : ids[node.parentPosition];
        if (auto s = insertFolder(aid, parent, node.name, node.hasFiles, ids[i]); !s)
            return s;
        // A folder without files of its own is still stored, as its sub-folders need a parent row,
        // but next must not advance for it.
        if (node.hasFiles) {
            QString path = mappedFolder + node.relativePath;
            m_progress.setCommand("Processing: " + path);
            StoreFolderFiles(prefetch, next++, ids[i]);
        }
        m_progress.step();
        if (m_progress.stopRequested())
            return SqlStatus::failure(kStopped);
    }
    return {};
}

// Stores one folder's files as far as possible: a file that cannot be read or inserted goes into
// the reports and the loop moves on, which is why nothing is returned. The entries of results and
// names match by position.
void CatalogueScan::StoreFolderFiles(RecordPrefetch& prefetch, std::size_t item, int folderId)
{
    const std::vector<RecordPrefetch::Result>& results = prefetch.WaitFor(item);
    const QString& folder = prefetch.FolderAt(item).path;
    const QStringList& names = prefetch.FolderAt(item).names;
    QSqlQuery q(m_dm.database());
    q.prepare("INSERT INTO tblDetail ( pid, filename, artist, title, subtitle, album, remix, "
              "year, songlength, size, bpm, genre, tags, track, cd, vbr_cbr, bitrate, frequency, "
              "tempo, mood, rating, featured_artist, artistsortorder, titlesortorder, "
              "albumsortorder ) VALUES( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
              "?, ?, ?, ?, ?, ? )");
    for (qsizetype n = 0; n < names.size(); ++n) {
        const QString& name = names[n];
        const CatalogueRecord& r = results[static_cast<std::size_t>(n)].record;
        if (!results[static_cast<std::size_t>(n)].ok) {
            m_reports.append(
                QString("Couldn't read the file %1\r%2")
                    .arg(visibleName(folder + name), results[static_cast<std::size_t>(n)].error));
            continue;
        }
        // The 25 placeholders are the folder id followed by the 24 values of recordValues. Skipped
        // files leave the loop before this point, so no half-bound row is carried over to the next
        // file.
        q.addBindValue(folderId);
        for (const QVariant& value : recordValues(name, r))
            q.addBindValue(value);
        if (!q.exec())
            m_reports.append("Error inserting into DETAIL. error: " + q.lastError().text() +
                             "\rSQL: " + q.lastQuery() + " (" + folder + name + ")");
    }
}

// The one place that fixes the order of a record's 24 values. Both INSERT statements, the UPDATE
// and the column list for RowSignature follow it, so a new column must go to the same position in
// all of them. The artist falls back to the file name, but the artist sort order falls back to the
// artist tag itself and so never takes the file name.
QVariantList CatalogueScan::recordValues(const QString& name, const CatalogueRecord& r)
{
    return {
        // A path component: stored byte for byte, so the file can be found.
        storedtext::storedName(name),
        recordText(orFallback(r.artist, name)),
        recordText(r.title),
        recordText(r.subtitle),
        recordText(r.album),
        recordText(r.remix),
        recordText(r.year),
        recordText(r.songLength),
        r.size,
        recordText(r.bpm),
        recordText(r.genre),
        r.tags,
        recordText(r.track),
        recordText(r.cd),
        r.vbr ? 1 : 0,
        r.bitrate,
        r.frequency,
        recordNullable(r.tempo),
        recordNullable(r.mood),
        recordNullable(r.rating),
        recordNullable(r.featuredArtist),
        recordNullable(orFallback(r.artistSortFrame, r.artist)),
        recordNullable(orFallback(r.titleSortFrame, r.title)),
        recordNullable(orFallback(r.albumSortFrame, r.album)),
    };
}

// Rebuilds each folder's path relative to the mapped folder in one pass. With "Rock" at the top
// and "Live" below it, the paths are "Rock/" and "Rock/Live/"; the pseudo-folder has the empty
// path. A tree that cannot be followed is no error: the status is a success, followable is false
// and stored may be partly filled, so callers must check both.
SqlStatus CatalogueScan::readStoredFolders(int aid, std::map<QString, StoredFolder>& stored,
                                           bool& followable)
{
    followable = false;
    stored.clear();
    QSqlQuery q(m_dm.database());
    q.setForwardOnly(true);
    q.prepare("SELECT id, parentid, name, hasfiles FROM tblTree WHERE aid=? ORDER BY id");
    q.addBindValue(aid);
    if (!q.exec())
        return SqlStatus::fromQuery(q);
    std::map<int, QString> pathOf;
    while (q.next()) {
        const int id = q.value(0).toInt();
        const int parent = q.value(1).toInt();
        const QString name = storedtext::nameFromStore(q.value(2).toString());
        QString path;
        if (parent == kRootParent) {
            path = "";
        } else if (parent == kTopParent) {
            path = name + "/";
        } else {
            // Works because rows come in id order and parents are inserted before their children.
            // A parent not seen yet means the tree was not stored that way.
            const auto up = pathOf.find(parent);
            if (up == pathOf.end())
                return {};
            path = up->second + name + "/";
        }
        // Two rows for one path would leave it open which of them owns the records.
        if (stored.count(path))
            return {};
        pathOf[id] = path;
        stored[path] = {id, q.value(3).toInt() != 0};
    }
    followable = true;
    return {};
}

// A failed read counts as a difference, which sends the sync on to the rebuild. ids is complete
// only when the answer is true.
bool CatalogueScan::sameFolders(int aid, const AliasPlan& plan, std::map<QString, int>& ids)
{
    std::map<QString, StoredFolder> stored;
    bool followable = false;
    if (!readStoredFolders(aid, stored, followable) || !followable)
        return false;
    std::map<QString, bool> found;
    if (plan.tree.rootHasFiles)
        found[""] = true;
    for (const auto& node : plan.tree.nodes)
        found[node.relativePath] = node.hasFiles;
    // With equal sizes, finding every stored path among the found ones below is enough to prove
    // the two sets equal.
    if (found.size() != stored.size())
        return false;
    for (const auto& [path, folder] : stored) {
        const auto it = found.find(path);
        // The hasFiles flag must match too, since the refresh in place writes no folder rows. A
        // folder that gained its first file therefore leads to a rebuild.
        if (it == found.end() || it->second != folder.hasFiles)
            return false;
        ids[path] = folder.id;
    }
    return true;
}

// Brings the records up to date without touching the folder rows. For each folder, unchanged
// records are skipped, changed ones updated under their old id, new files inserted and missing
// ones deleted. An unchanged record thus costs no write, and a changed one keeps its id.
SqlStatus CatalogueScan::refreshRecords(int aid, AliasPlan& plan,
                                        const std::map<QString, int>& folderIds,
                                        const storedtext::Stamp& now)
{
    QSqlDatabase& db = m_dm.database();
    // Prepared once and run again for each folder or file with newly bound values.
    QSqlQuery read(db), insert(db), update(db), remove(db);
    read.setForwardOnly(true);
    // Each stored record by its fingerprint: compared with the values to be written without
    // reading every value.
    read.prepare("SELECT id, filename, " +
                 DialectOf(db).RowSignature(
                     {"filename", "artist", "title", "subtitle", "album", "remix", "year",
                      "songlength", "size", "bpm", "genre", "tags", "track", "cd", "vbr_cbr",
                      "bitrate", "frequency", "tempo", "mood", "rating", "featured_artist",
                      "artistsortorder", "titlesortorder", "albumsortorder"}) +
                 " FROM tblDetail WHERE pid=?");
    insert.prepare("INSERT INTO tblDetail ( pid, filename, artist, title, subtitle, album, "
                   "remix, year, songlength, size, bpm, genre, tags, track, cd, vbr_cbr, bitrate, "
                   "frequency, tempo, mood, rating, featured_artist, artistsortorder, "
                   "titlesortorder, albumsortorder ) VALUES( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                   "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )");
    update.prepare("UPDATE tblDetail SET filename=?, artist=?, title=?, subtitle=?, album=?, "
                   "remix=?, year=?, songlength=?, size=?, bpm=?, genre=?, tags=?, track=?, cd=?, "
                   "vbr_cbr=?, bitrate=?, frequency=?, tempo=?, mood=?, rating=?, "
                   "featured_artist=?, artistsortorder=?, titlesortorder=?, albumsortorder=? "
                   "WHERE id=?");
    remove.prepare("DELETE FROM tblDetail WHERE id=?");

    const QString& mappedFolder = plan.mappedFolder;
    // The fingerprint is made from the values as they would be stored, and must agree with what
    // RowSignature computes in the database from the same columns in the same order. If the two
    // drifted apart, unchanged records would be updated on every sync.
    RecordPrefetch prefetch(m_reader, std::move(plan.work),
                            [](const QString& name, const CatalogueRecord& record) {
                                return ValuesSignature(recordValues(name, record));
                            });
    for (std::size_t item = 0; item < prefetch.Count(); ++item) {
        const RecordPrefetch::Folder& folder = prefetch.FolderAt(item);
        // Cuts the mapped folder off the front: "/music/Rock/" becomes "Rock/" and the root itself
        // becomes "". at() would throw for an unknown path, so the map must come from a
        // sameFolders call that returned true for this plan.
        const int folderId = folderIds.at(folder.path.mid(mappedFolder.size()));
        if (folder.path != mappedFolder)
            m_progress.setCommand("Processing: " + folder.path);
        // The folder's records as stored, by their stored file name.
        read.addBindValue(folderId);
        if (!read.exec())
            return SqlStatus::fromQuery(read);
        // Maps a stored file name to its record id and fingerprint. Entries are taken out as their
        // files are dealt with, so what remains after the loop are records without a file. With a,
        // b and c stored and a, an unreadable b and d on disk, a is compared, b kept, d inserted
        // and c removed.
        std::map<QString, std::pair<qint64, qint64>> old;
        while (read.next())
            old[read.value(1).toString()] = {read.value(0).toLongLong(),
                                             read.value(2).toLongLong()};
        read.finish();
        const std::vector<RecordPrefetch::Result>& results = prefetch.WaitFor(item);
        for (qsizetype n = 0; n < folder.names.size(); ++n) {
            const QString& name = folder.names[n];
            const RecordPrefetch::Result& result = results[static_cast<std::size_t>(n)];
            // The map's keys are names as stored, so the name from the disk is converted the same
            // way before the lookup.
            const QString stored = storedtext::storedName(name);
            const auto existing = old.find(stored);
            if (!result.ok) {
                // Its old record stays: a file that cannot be read now is not gone.
                m_reports.append(QString("Couldn't read the file %1\r%2")
                                     .arg(visibleName(folder.path + name), result.error));
                if (existing != old.end())
                    old.erase(existing);
                continue;
            }
            if (existing != old.end()) {
                const qint64 id = existing->second.first;
                const bool unchanged = existing->second.second == result.fingerprint;
                old.erase(existing);
                if (unchanged)
                    continue;
                const QVariantList values = recordValues(name, result.record);
                for (const QVariant& v : values)
                    update.addBindValue(v);
                // The id belongs to the WHERE clause, the last placeholder, so it is bound after
                // the 24 values.
                update.addBindValue(id);
                if (!update.exec())
                    return cataloguewriter::WriteFailure(db, update.lastError());
                continue;
            }
            insert.addBindValue(folderId);
            for (const QVariant& v : recordValues(name, result.record))
                insert.addBindValue(v);
            // A failed insert is reported and the sync goes on, unlike a failed update or delete,
            // which ends it.
            if (!insert.exec())
                m_reports.append("Error inserting into DETAIL. error: " +
                                 insert.lastError().text() + "\rSQL: " + insert.lastQuery() +
                                 " (" + folder.path + name + ")");
        }
        // Files no longer in the folder.
        for (const auto& [stored, record] : old) {
            remove.addBindValue(record.first);
            if (!remove.exec())
                return cataloguewriter::WriteFailure(db, remove.lastError());
        }
        m_progress.step();
        if (m_progress.stopRequested())
            return SqlStatus::failure(kStopped);
    }
    // The alias is dated even if no record changed, as the date tells when it was last
    // synchronised.
    return markAliasModified(aid, now);
}

// Sets the change date only; the creation columns stay as they are. It runs in the caller's
// transaction.
SqlStatus CatalogueScan::markAliasModified(int aid, const storedtext::Stamp& now)
{
    QSqlDatabase& db = m_dm.database();
    QSqlQuery dated(db);
    dated.prepare("UPDATE tblAlias SET fldDateM=?, fldTimeM=? WHERE aid=?");
    dated.addBindValue(now.date);
    dated.addBindValue(now.time);
    dated.addBindValue(aid);
    if (!dated.exec())
        return cataloguewriter::WriteFailure(db, dated.lastError());
    return {};
}

// The highest folder id over all aliases. MAX on an empty table still returns one row, holding
// NULL, which reads as 0; -1 therefore means that the query failed.
int CatalogueScan::ReadLastFolderId()
{
    QSqlQuery q(m_dm.database());
    if (q.exec("SELECT MAX(id) FROM tblTree;") && q.next())
        return q.value(0).toInt();
    return -1;
}
