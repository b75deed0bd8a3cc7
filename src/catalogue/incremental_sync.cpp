#include "catalogue/incremental_sync.h"

#include "base/files/local_path.h"
#include "catalogue/alias_plan.h"
#include "catalogue/catalogue_dialect.h"
#include "catalogue/catalogue_scan.h"
#include "catalogue/catalogue_writer.h"
#include "catalogue/dm_orvane.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <set>
#include <sys/stat.h>

namespace filestamp {

std::optional<Stamp> Of(const QString& path)
{
    struct stat st
    {
    };
    if (::stat(LocalPath(path).c_str(), &st) != 0)
        return std::nullopt;
    return Stamp{static_cast<qint64>(st.st_size),
                 static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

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

SqlStatus CatalogueScan::alignFolders(int aid, const AliasPlan& plan, std::map<QString, int>& ids,
                                      bool& usable)
{
    QSqlDatabase& db = m_dm.database();
    usable = false;
    QSqlQuery q(db);
    q.prepare("SELECT id, parentid, name, hasfiles FROM tblTree WHERE aid=? ORDER BY id");
    q.addBindValue(aid);
    if (!q.exec())
        return SqlStatus::fromQuery(q);
    // The stored folders by their paths below the mapped folder ("" for its own files).
    std::map<int, QString> pathOf;
    std::map<QString, std::pair<int, bool>> stored;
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
            const auto up = pathOf.find(parent);
            if (up == pathOf.end())
                return {}; // a tree this sync cannot follow: the alias is rebuilt
            path = up->second + name + "/";
        }
        if (stored.count(path))
            return {};
        pathOf[id] = path;
        stored[path] = {id, q.value(3).toInt() != 0};
    }
    q.finish();

    QSqlQuery flag(db);
    flag.prepare("UPDATE tblTree SET hasfiles=? WHERE id=?");
    // A folder kept, with its "has files" mark brought up to date, or a new one.
    auto place = [&](const QString& path, int parent, const QString& name, bool hasFiles,
                     int& id) -> SqlStatus {
        if (const auto it = stored.find(path); it != stored.end()) {
            id = it->second.first;
            if (it->second.second != hasFiles) {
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
    if (tree.rootHasFiles) {
        int id = -1;
        if (auto s = place("", kRootParent, "<root>", true, id); !s)
            return s;
        ids[""] = id;
    }
    std::vector<int> nodeIds(tree.nodes.size(), -1);
    for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
        const auto& node = tree.nodes[i];
        const int parent = node.parentPosition < 0 ? kTopParent : nodeIds[node.parentPosition];
        if (auto s = place(node.relativePath, parent, node.name, node.hasFiles, nodeIds[i]); !s)
            return s;
        ids[node.relativePath] = nodeIds[i];
    }
    // Folders gone from the disc take their records (and their favourites and pictures) along.
    QSqlQuery remove(db);
    remove.prepare("DELETE FROM tblTree WHERE id=?");
    for (const auto& [path, folder] : stored) {
        QSqlQuery count(db);
        count.prepare("SELECT COUNT(*) FROM tblDetail WHERE pid=?");
        count.addBindValue(folder.first);
        if (count.exec() && count.next())
            m_syncCounts.removed += count.value(0).toInt();
        remove.addBindValue(folder.first);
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
    if (auto s = alignFolders(aid, plan, folderIds, usable); !s || !usable)
        return s;

    // Every stored record of the alias with its stamp, by folder id and stored file name.
    struct Stored
    {
        qint64 id = 0;
        std::optional<filestamp::Stamp> stamp;
    };
    std::map<int, std::map<QString, Stored>> stored;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare("SELECT d.id, d.pid, d.filename, s.size, s.mtime FROM tblDetail d "
                  "JOIN tblTree t ON d.pid = t.id "
                  "LEFT JOIN tblDetailStamp s ON s.did = d.id WHERE t.aid=?");
        q.addBindValue(aid);
        if (!q.exec())
            return SqlStatus::fromQuery(q);
        while (q.next()) {
            Stored record{q.value(0).toLongLong(), std::nullopt};
            if (!q.value(3).isNull())
                record.stamp = filestamp::Stamp{q.value(3).toLongLong(), q.value(4).toLongLong()};
            stored[q.value(1).toInt()][q.value(2).toString()] = record;
        }
    }

    // The files to read: new ones and those whose stamp changed. The stamp is taken before the
    // read, so a file changed while it is read is read again next time.
    struct Pending
    {
        int folderId;
        QString name;
        std::optional<qint64> id; // the record to update
        std::optional<filestamp::Stamp> stamp;
    };
    std::vector<RecordPrefetch::Folder> work;
    std::vector<std::vector<Pending>> pending;
    std::vector<qint64> gone;
    const QString& mappedFolder = plan.mappedFolder;
    for (const RecordPrefetch::Folder& folder : plan.work) {
        const int folderId = folderIds.at(folder.path.mid(mappedFolder.size()));
        std::map<QString, Stored>& old = stored[folderId];
        RecordPrefetch::Folder toRead{folder.path, {}};
        std::vector<Pending> reads;
        for (const QString& name : folder.names) {
            const std::optional<filestamp::Stamp> stamp = filestamp::Of(folder.path + name);
            const auto existing = old.find(storedtext::storedName(name));
            std::optional<qint64> id;
            if (existing != old.end()) {
                id = existing->second.id;
                const bool same = stamp && existing->second.stamp == stamp;
                old.erase(existing);
                if (same) {
                    ++m_syncCounts.kept;
                    continue;
                }
            }
            toRead.names.append(name);
            reads.push_back({folderId, name, id, stamp});
        }
        for (const auto& [name, record] : old)
            gone.push_back(record.id);
        old.clear();
        work.push_back(std::move(toRead));
        pending.push_back(std::move(reads));
    }

    QSqlQuery insert(db), update(db), remove(db), unstamp(db), stampIt(db);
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

    for (qint64 id : gone) {
        remove.addBindValue(id);
        if (!remove.exec())
            return cataloguewriter::WriteFailure(db, remove.lastError());
        ++m_syncCounts.removed;
    }
    RecordPrefetch prefetch(m_reader, std::move(work));
    for (std::size_t item = 0; item < prefetch.Count(); ++item) {
        const RecordPrefetch::Folder& folder = prefetch.FolderAt(item);
        if (folder.path != mappedFolder)
            m_progress.setCommand("Processing: " + folder.path);
        const std::vector<RecordPrefetch::Result>& results = prefetch.WaitFor(item);
        for (std::size_t n = 0; n < results.size(); ++n) {
            const Pending& p = pending[item][n];
            const RecordPrefetch::Result& result = results[n];
            if (!result.ok) {
                // The old record stays, unstamped: the file is read again next time.
                m_reports.append(QString("Couldn't read the file %1\r%2")
                                     .arg(folder.path + p.name, result.error));
                continue;
            }
            ++m_syncCounts.read;
            const QVariantList values = recordValues(p.name, result.record);
            qint64 id = 0;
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
                if (!insert.exec()) {
                    m_reports.append("Error inserting into DETAIL. error: " +
                                     insert.lastError().text() + " (" + folder.path + p.name + ")");
                    continue;
                }
                id = InsertedId(db, insert);
            }
            unstamp.addBindValue(id);
            if (!unstamp.exec())
                return cataloguewriter::WriteFailure(db, unstamp.lastError());
            if (!p.stamp)
                continue;
            stampIt.addBindValue(id);
            stampIt.addBindValue(p.stamp->size);
            stampIt.addBindValue(p.stamp->mtime);
            if (!stampIt.exec())
                return cataloguewriter::WriteFailure(db, stampIt.lastError());
        }
        m_progress.step();
        if (m_progress.stopRequested())
            return SqlStatus::failure(kStopped);
    }
    return markAliasModified(aid, now);
}
