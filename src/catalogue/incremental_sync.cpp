/*
 * Brings the stored records of one alias in line with a fresh walk of its folders, reading only
 * the files whose size or modification time is not known to be unchanged. incrementalRefresh
 * drives the work: alignFolders first matches the tblTree rows to the walked tree, then
 * StoredRecords loads the records that remain, and each walked file is looked up there and either
 * kept or queued for reading. Records without a file are deleted before the queued files are
 * written. Folder ids link these steps, so the tree must be settled before records are loaded.
 * Neither CatalogueScan method begins or commits a transaction itself.
 */
#include "catalogue/incremental_sync.h"

#include "catalogue/alias_plan.h"
#include "catalogue/catalogue_dialect.h"
#include "catalogue/catalogue_scan.h"
#include "catalogue/catalogue_writer.h"
#include "catalogue/dm_orvane.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <string_view>

#include <sqlite3.h>

namespace filestamp {

// Keeps at most one stamp per record, since did is both the primary key and the reference to
// tblDetail. A record without a row here counts as never stamped, which makes the next sync read
// its file. The statement leaves an existing table alone, so it can run at the start of each sync.
SqlStatus EnsureTable(QSqlDatabase& db)
{
    QSqlQuery q(db);
    if (!q.exec("CREATE TABLE IF NOT EXISTS tblDetailStamp ("
                " did INTEGER PRIMARY KEY REFERENCES tblDetail(id) ON DELETE CASCADE,"
                " size BIGINT NOT NULL, mtime BIGINT NOT NULL)"))
        return SqlStatus::fromQuery(q);
    return {};
}

} // namespace filestamp

namespace {

// The records of an alias with their stamps, found by folder id and stored file name (its UTF-8
// bytes). An incremental sync looks up every file of the alias here, so the records are kept
// in one array with their names in one buffer and an open-addressing index: no text object and
// no allocation per record.
class StoredRecords
{
public:
    // The name is held as an offset and length, not as a view, because m_names may move its bytes
    // when it grows.
    struct Record
    {
        qint64 id = 0;
        int pid = 0;
        std::uint32_t nameOffset = 0;
        std::uint32_t nameLength = 0;
        // False when the record has no row in tblDetailStamp; stamp then holds no usable value.
        bool stamped = false;
        bool seen = false; // its file was found
        filestamp::Stamp stamp;
        // Kept so that index() need not hash the names again and Find can reject most other
        // records without comparing names.
        std::size_t hash = 0;
    };

    // The index is built once, after the last record is in. If reading fails there are no slots,
    // and Find then returns null for any name.
    SqlStatus Read(QSqlDatabase& db, int aid)
    {
        const SqlStatus s = readRecords(db, aid);
        if (s)
            index();
        return s;
    }

    // The record of the file storedName in folder pid, none when it has none.
    Record* Find(int pid, std::string_view storedName)
    {
        if (m_slots.empty())
            return nullptr;
        const std::size_t hash = hashOf(pid, storedName);
        const std::size_t mask = m_slots.size() - 1;
        // Linear probing: a taken slot sends the search to the next one, wrapping at the end. With
        // 16 slots the mask is 15, so slot 15 is followed by (15 + 1) & 15 = 0. The loop ends
        // because index() leaves at least half of the slots at -1, and a record is never taken
        // out, so an empty slot proves the name is absent.
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const std::int32_t at = m_slots[slot];
            if (at < 0)
                return nullptr;
            Record& r = m_records[static_cast<std::size_t>(at)];
            // The hash alone does not decide: different names can share one, so folder and name
            // bytes are compared as well. Of two records with the same folder and name, the one
            // read first is returned each time.
            if (r.hash == hash && r.pid == pid && name(r) == storedName)
                return &r;
        }
    }

    std::vector<Record>& records() { return m_records; }

private:
    // Both branches of readRecords use this text and fetch by position: 0 pid, 1 id, 2 filename, 3
    // size, 4 mtime. The LEFT JOIN keeps records without a stamp, with NULL in the last two
    // columns.
    static constexpr char kQuery[] =
        "SELECT d.pid, d.id, d.filename, s.size, s.mtime FROM tblDetail d "
        "JOIN tblTree t ON d.pid = t.id "
        "LEFT JOIN tblDetailStamp s ON s.did = d.id WHERE t.aid = ?";

    static std::size_t hashOf(int pid, std::string_view name)
    {
        // The folder id is mixed in so that a file name repeated across folders, such as "01.mp3",
        // does not put all its records on one probe chain.
        return std::hash<std::string_view>{}(name) ^
               (static_cast<std::size_t>(static_cast<unsigned>(pid)) * 0x9E3779B97F4A7C15ull);
    }

    std::string_view name(const Record& r) const
    {
        return {m_names.data() + r.nameOffset, r.nameLength};
    }

    // Copies the name's bytes at once, so the caller's view need only last for the call. The
    // offset must be taken before the append, while m_names.size() is still where the new name
    // will start.
    void add(int pid, qint64 id, std::string_view name, const filestamp::Stamp* stamp)
    {
        Record r;
        r.id = id;
        r.pid = pid;
        r.nameOffset = static_cast<std::uint32_t>(m_names.size());
        r.nameLength = static_cast<std::uint32_t>(name.size());
        if (stamp) {
            r.stamped = true;
            r.stamp = *stamp;
        }
        r.hash = hashOf(pid, name);
        m_names.append(name);
        m_records.push_back(r);
    }

    // The catalogue file is read through SQLite's own interface (the library Qt's driver uses):
    // the values come as they are stored, without a variant or a text conversion per value.
    static sqlite3* sqliteHandle(QSqlDatabase& db)
    {
        // Null here is no error: it sends readRecords to the QSqlQuery branch, which works with
        // any driver.
        if (db.driverName() != "QSQLITE")
            return nullptr;
        // The variant holds the connection pointer itself, so constData() points to a sqlite3*.
        // The type name is checked first because the cast would accept anything.
        const QVariant handle = db.driver()->handle();
        if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
            return nullptr;
        return *static_cast<sqlite3* const*>(handle.constData());
    }

    SqlStatus readRecords(QSqlDatabase& db, int aid)
    {
        // This is the connection Qt itself uses, so the query sees the folder changes alignFolders
        // has just made, committed or not.
        if (sqlite3* connection = sqliteHandle(db)) {
            sqlite3_stmt* raw = nullptr;
            if (sqlite3_prepare_v2(connection, kQuery, -1, &raw, nullptr) != SQLITE_OK)
                return SqlStatus::failure(QString::fromUtf8(sqlite3_errmsg(connection)));
            // Finalizes the statement on each way out, including the error return after the loop.
            // The message is copied into a QString before that happens.
            const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(
                raw, sqlite3_finalize);
            sqlite3_bind_int(raw, 1, aid);
            int rc = SQLITE_ROW;
            while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
                // The text is asked for before its length, as sqlite3_column_bytes then gives the
                // size of that UTF-8 form. The pointer lasts only until the next step, which is
                // enough because add copies the bytes. A NULL file name becomes an empty one.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 2));
                const std::string_view name(text ? text : "",
                                            text ? std::size_t(sqlite3_column_bytes(raw, 2)) : 0);
                // size is declared NOT NULL, so NULL can only come from the LEFT JOIN finding no
                // stamp row.
                const bool stamped = sqlite3_column_type(raw, 3) != SQLITE_NULL;
                const filestamp::Stamp stamp{sqlite3_column_int64(raw, 3),
                                             sqlite3_column_int64(raw, 4)};
                add(sqlite3_column_int(raw, 0), sqlite3_column_int64(raw, 1), name,
                    stamped ? &stamp : nullptr);
            }
            // The loop also ends on an error; without this check a partly read alias would look
            // complete, and files whose records were missed would be inserted a second time.
            if (rc != SQLITE_DONE)
                return SqlStatus::failure(QString::fromUtf8(sqlite3_errmsg(connection)));
            return {};
        }
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(kQuery);
        q.addBindValue(aid);
        if (!q.exec())
            return SqlStatus::fromQuery(q);
        while (q.next()) {
            // Converted to UTF-8 so that the bytes hash and compare the same as those from the
            // SQLite branch and from storedBytes.
            const QByteArray name = q.value(2).toString().toUtf8();
            const bool stamped = !q.value(3).isNull();
            const filestamp::Stamp stamp{q.value(3).toLongLong(), q.value(4).toLongLong()};
            add(q.value(0).toInt(), q.value(1).toLongLong(),
                std::string_view(name.constData(), std::size_t(name.size())),
                stamped ? &stamp : nullptr);
        }
        return {};
    }

    void index()
    {
        // The size doubles from 16 until it is at least twice the number of records: 100 records
        // need 200, so 16, 32, 64, 128, 256 stops at 256. A power of two lets a mask replace the
        // division, and the free half keeps probing short and certain to end. With no records, 16
        // empty slots remain.
        std::size_t size = 16;
        while (size < m_records.size() * 2)
            size *= 2;
        m_slots.assign(size, -1);
        const std::size_t mask = size - 1;
        for (std::size_t i = 0; i < m_records.size(); ++i) {
            std::size_t slot = m_records[i].hash & mask;
            while (m_slots[slot] >= 0)
                slot = (slot + 1) & mask;
            m_slots[slot] = static_cast<std::int32_t>(i);
        }
    }

    std::string m_names;
    std::vector<Record> m_records;
    std::vector<std::int32_t> m_slots; // positions in m_records, -1 for none; a power of two
};

// A file name as tblDetail keeps it (storedtext::storedName), as UTF-8 bytes: plain ASCII names
// as they are, others through buffer.
std::string_view storedBytes(std::string_view local, QByteArray& buffer)
{
    // One byte outside ASCII sends the whole name through the conversion. The result then points
    // into buffer and is valid only until the next call with the same buffer; otherwise it points
    // into local.
    for (const char c : local)
        if (static_cast<unsigned char>(c) >= 0x80) {
            buffer = storedtext::storedName(folderscan::NameFromLocal(local)).toUtf8();
            return {buffer.constData(), std::size_t(buffer.size())};
        }
    return local;
}

} // namespace

SqlStatus CatalogueScan::alignFolders(int aid, const AliasPlan& plan, std::map<QString, int>& ids,
                                      bool& usable)
{
    // usable turns true only at the very end. An OK status with usable still false means the
    // stored tree could not be followed, which is different from a failed statement.
    QSqlDatabase& db = m_dm.database();
    usable = false;
    std::map<QString, StoredFolder> stored;
    bool followable = false;
    if (auto s = readStoredFolders(aid, stored, followable); !s || !followable)
        return s; // a tree this sync cannot follow: the alias is rebuilt

    QSqlQuery flag(db);
    flag.prepare("UPDATE tblTree SET hasfiles=? WHERE id=?");
    // A folder kept, with its "has files" mark brought up to date, or a new one.
    auto place = [&](const QString& path, int parent, const QString& name, bool hasFiles,
                     int& id) -> SqlStatus {
        // A folder that is found is erased from stored, so whatever is left after the tree has
        // been placed is no longer on the disc. Keeping the row keeps its id, and with it the
        // records that refer to it by pid.
        if (const auto it = stored.find(path); it != stored.end()) {
            id = it->second.id;
            if (it->second.hasFiles != hasFiles) {
                flag.addBindValue(hasFiles ? 1 : 0);
                flag.addBindValue(id);
                if (!flag.exec())
                    return cataloguewriter::WriteFailure(db, flag.lastError());
            }
            stored.erase(it);
            return {};
        }
        return insertFolder(aid, parent, name, hasFiles, id);
    };
    const folderscan::FolderTree& tree = plan.tree;
    // The mapped folder has a row of its own, under the empty path, only while it directly holds
    // audio files. If it no longer does, its old row stays in stored and is deleted below.
    if (tree.rootHasFiles) {
        int id = -1;
        if (auto s = place("", kRootParent, "<root>", true, id); !s)
            return s;
        ids[""] = id;
    }
    // Holds the row id of each node by position. Nodes come in pre-order, so a parent's id is
    // known before its children need it: for "A/" at 0 and "A/B/" at 1, the second has
    // parentPosition 0 and takes nodeIds[0].
    std::vector<int> nodeIds(tree.nodes.size(), -1);
    for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
        const auto& node = tree.nodes[i];
        const int parent = node.parentPosition < 0 ? kTopParent : nodeIds[node.parentPosition];
        if (auto s = place(node.relativePath, parent, node.name, node.hasFiles, nodeIds[i]); !s)
            return s;
        ids[node.relativePath] = nodeIds[i];
    }
    // Folders gone from the disc take their records (and their favourites and pictures) along.
    QSqlQuery remove(db), count(db);
    remove.prepare("DELETE FROM tblTree WHERE id=?");
    count.prepare("SELECT COUNT(*) FROM tblDetail WHERE pid=?");
    for (const auto& [path, folder] : stored) {
        // Counted before the delete, since afterwards the records can no longer be found by their
        // pid.
        count.addBindValue(folder.id);
        if (count.exec() && count.next())
            m_syncCounts.removed += count.value(0).toInt();
        // Ends the SELECT so that it is not still open on tblDetail while the folder is deleted.
        count.finish();
        remove.addBindValue(folder.id);
        if (!remove.exec())
            return cataloguewriter::WriteFailure(db, remove.lastError());
    }
    QSqlQuery root(db);
    root.prepare("UPDATE tblAlias SET roothasfiles=? WHERE aid=?");
    root.addBindValue(tree.rootHasFiles ? 1 : 0);
    root.addBindValue(aid);
    if (!root.exec())
        return cataloguewriter::WriteFailure(db, root.lastError());
    usable = true;
    return {};
}

SqlStatus CatalogueScan::incrementalRefresh(int aid, AliasPlan& plan, const storedtext::Stamp& now,
                                            bool& usable)
{
    QSqlDatabase& db = m_dm.database();
    if (auto s = filestamp::EnsureTable(db); !s)
        return s;
    std::map<QString, int> folderIds;
    // Returns OK with usable false when the tree could not be followed; nothing has been read or
    // counted as kept by then.
    if (auto s = alignFolders(aid, plan, folderIds, usable); !s || !usable)
        return s;

    StoredRecords stored;
    // Must come after alignFolders, so that records of deleted folders are not loaded and the pids
    // match the ids in folderIds.
    if (auto s = stored.Read(db, aid); !s)
        return s;

    // The files to read: new ones and those whose stamp changed or that have none. The stamps
    // were taken on the walk, before the read, so a file changed while it is read is read
    // again next time. An unchanged file costs a look-up here and nothing else.
    struct Pending
    {
        int folderId;
        std::optional<qint64> id; // the record to update
        bool stamped;
        filestamp::Stamp stamp;
    };
    constexpr std::size_t kNone = std::size_t(-1);
    std::vector<RecordPrefetch::Folder> work;
    std::vector<std::vector<Pending>> pending;
    // Maps a position in plan.folders to one in work and pending, which hold only folders with
    // something to read. If folders 0 and 2 of three have such files, this becomes 0, kNone, 1.
    std::vector<std::size_t> workOf(plan.folders.size(), kNone);
    const QString& mappedFolder = plan.mappedFolder;
    QByteArray buffer;
    for (std::size_t f = 0; f < plan.folders.size(); ++f) {
        const folderscan::AudioFolder& folder = plan.folders[f];
        // Cutting off the mapped folder gives the key alignFolders stored: with "/music/" mapped,
        // "/music/A/B/" becomes "A/B/" and "/music/" itself becomes the empty path. at() throws on
        // an unknown key, so the plan's folders and its tree must come from the same walk.
        const int folderId = folderIds.at(folder.path().mid(mappedFolder.size()));
        RecordPrefetch::Folder toRead{folder.path(), {}};
        std::vector<Pending> reads;
        for (std::size_t n = 0; n < folder.size(); ++n) {
            const std::string_view name = folder.name(n);
            StoredRecords::Record* existing = stored.Find(folderId, storedBytes(name, buffer));
            std::optional<qint64> id;
            // A record can stand for one file only. If a second name in the folder has the same
            // stored form, it finds the record already seen and is queued without an id, so it is
            // inserted as a new record.
            if (existing && !existing->seen) {
                existing->seen = true;
                id = existing->id;
                // Both sides need a stamp for a file to count as unchanged. A file that could not
                // be examined on the walk is therefore queued even if its record has one.
                if (folder.stamped(n) && existing->stamped && existing->stamp == folder.stamp(n)) {
                    ++m_syncCounts.kept;
                    continue;
                }
            }
            // Names and reads grow together, so position n means the same file in both, and later
            // in the results as well.
            toRead.names.append(folderscan::NameFromLocal(name));
            reads.push_back({folderId, id, folder.stamped(n), folder.stamp(n)});
        }
        if (reads.empty())
            continue;
        workOf[f] = work.size();
        work.push_back(std::move(toRead));
        pending.push_back(std::move(reads));
    }
    // Records whose file was not found: gone from their folder, or from a folder that now
    // holds only subfolders.
    std::vector<qint64> gone;
    for (const StoredRecords::Record& record : stored.records())
        if (!record.seen)
            gone.push_back(record.id);

    QSqlQuery insert(db), update(db), remove(db), unstamp(db), stampIt(db);
    // After pid come 24 columns in the same order as in the UPDATE below, because both are filled
    // from the one list recordValues returns. A column added or moved must change in both
    // statements and in that list.
    insert.prepare("INSERT INTO tblDetail ( pid, filename, artist, title, subtitle, album, "
                   "remix, year, songlength, size, bpm, genre, tags, track, cd, vbr_cbr, bitrate, "
                   "frequency, tempo, mood, rating, featured_artist, artistsortorder, "
                   "titlesortorder, albumsortorder ) VALUES( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                   "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )" +
                   DialectOf(db).ReturningId("id"));
    update.prepare("UPDATE tblDetail SET filename=?, artist=?, title=?, subtitle=?, album=?, "
                   "remix=?, year=?, songlength=?, size=?, bpm=?, genre=?, tags=?, track=?, cd=?, "
                   "vbr_cbr=?, bitrate=?, frequency=?, tempo=?, mood=?, rating=?, "
                   "featured_artist=?, artistsortorder=?, titlesortorder=?, albumsortorder=? "
                   "WHERE id=?");
    remove.prepare("DELETE FROM tblDetail WHERE id=?");
    unstamp.prepare("DELETE FROM tblDetailStamp WHERE did=?");
    stampIt.prepare("INSERT INTO tblDetailStamp ( did, size, mtime ) VALUES ( ?, ?, ? )");

    // Runs after the look-ups, when seen is final for each record.
    for (qint64 id : gone) {
        remove.addBindValue(id);
        if (!remove.exec())
            return cataloguewriter::WriteFailure(db, remove.lastError());
        ++m_syncCounts.removed;
    }
    // work is moved away here, so the names are fetched back through FolderAt from now on.
    RecordPrefetch prefetch(m_reader, std::move(work));
    for (std::size_t f = 0; f < plan.folders.size(); ++f) {
        const QString& path = plan.folders[f].path();
        const std::size_t item = workOf[f];
        if (item != kNone) {
            // Only folders with files to read are named: the others take no time.
            if (path != mappedFolder)
                m_progress.setCommand("Processing: " + path);
            const std::vector<RecordPrefetch::Result>& results = prefetch.WaitFor(item);
            const QStringList& names = prefetch.FolderAt(item).names;
            for (std::size_t n = 0; n < results.size(); ++n) {
                const Pending& p = pending[item][n];
                const QString& name = names[qsizetype(n)];
                const RecordPrefetch::Result& result = results[n];
                if (!result.ok) {
                    // The old record stays, unstamped: the file is read again next time.
                    m_reports.append(
                        QString("Couldn't read the file %1\r%2").arg(path + name, result.error));
                    continue;
                }
                ++m_syncCounts.read;
                const QVariantList values = recordValues(name, result.record);
                qint64 id = 0;
                // With an id the row is updated in place, so whatever refers to the record by id
                // stays attached to it.
                if (p.id) {
                    id = *p.id;
                    for (const QVariant& v : values)
                        update.addBindValue(v);
                    update.addBindValue(id);
                    if (!update.exec())
                        return cataloguewriter::WriteFailure(db, update.lastError());
                } else {
                    insert.addBindValue(p.folderId);
                    for (const QVariant& v : values)
                        insert.addBindValue(v);
                    // A failed insert is reported and costs only this file, while a failed update,
                    // delete or stamp ends the whole sync.
                    if (!insert.exec()) {
                        m_reports.append("Error inserting into DETAIL. error: " +
                                         insert.lastError().text() + " (" + path + name + ")");
                        continue;
                    }
                    id = InsertedId(db, insert);
                }
                // The old stamp goes first, since did is the primary key and a second row for the
                // record would be refused. It goes even when no new one follows, so that a file
                // without a stamp is read again at the next sync.
                unstamp.addBindValue(id);
                if (!unstamp.exec())
                    return cataloguewriter::WriteFailure(db, unstamp.lastError());
                if (!p.stamped)
                    continue;
                stampIt.addBindValue(id);
                // This is the stamp from the walk, not one taken after reading.
                stampIt.addBindValue(p.stamp.size);
                stampIt.addBindValue(p.stamp.mtime);
                if (!stampIt.exec())
                    return cataloguewriter::WriteFailure(db, stampIt.lastError());
            }
        }
        // Steps once per folder of the plan, including those with nothing to read, so the total
        // must be the number of plan folders. A stop request is noticed only here, between
        // folders.
        m_progress.step();
        if (m_progress.stopRequested())
            return SqlStatus::failure(kStopped);
    }
    // Reached only when all folders are done; a stopped or failed sync leaves the alias without
    // the new modification mark.
    return markAliasModified(aid, now);
}
