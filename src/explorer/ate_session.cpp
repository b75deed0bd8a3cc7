/*
 * Steps through a series of files, holding the tags of one at a time and putting its edits into
 * cache files. Load reads a file and builds the values to show in layers: the file's own, then
 * locked fields and kept rows, then the automatic values. It remembers both the file's values and
 * the shown ones, and CacheCurrent measures the form against them, applies the changes to the
 * loaded tags and saves these to the cache. That uses the tags up, so each CacheCurrent that
 * applied changes needs a new Load before the next.
 */
#include "explorer/ate_session.h"

#include "base/files/local_path.h"
#include "explorer/ate_copy.h"
#include "tagging/tag_commit.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// The lists that take no rows from the next file while a picture row is kept.
bool heldByPicture(AteList list)
{
    // Terms, Commercials and Other go to the default and still take the file's rows.
    switch (list) {
    case AteList::UserTexts:
    case AteList::Lyrics:
    case AteList::Ratings:
    case AteList::Pictures:
    case AteList::UserURLs:
    case AteList::Comments:
        return true;
    default:
        return false;
    }
}

QDate modificationDate(const QString& fileName)
{
    return QFileInfo(fileName).lastModified().date();
}

} // namespace

AteSession::AteSession(AteOptions options) : m_options(std::move(options)) {}

void AteSession::AddFile(const QString& fileName)
{
    m_files.append(fileName);
}

AteCacheFiles AteSession::CacheFilesOf(int index) const
{
    // An index outside the series, such as -1 before the first load, gives an empty name instead
    // of failing.
    const QString file = m_files.value(index);
    return {TagCacheFileName(m_options.cacheFolder, file, ".ID32"),
            TagCacheFileName(m_options.cacheFolder, file, ".ID31")};
}

bool AteSession::HasCache(int index) const
{
    const AteCacheFiles caches = CacheFilesOf(index);
    return QFileInfo(caches.id3v2).isFile() || QFileInfo(caches.id3v1).isFile();
}

QList<int> AteSession::CachedBySeries() const
{
    // A QSet has no fixed order; sorting gives the files in series order.
    QList<int> out(m_cachedBySeries.begin(), m_cachedBySeries.end());
    std::sort(out.begin(), out.end());
    return out;
}

Result AteSession::Load(int index, const AteCarry& carry, bool firstLoad, AteValues& out)
{
    m_current = index;
    const QString file = m_files.value(index);
    QStringList errors;
    const Result read = LoadAteTags(file, CacheFilesOf(index), m_options.mp3, m_tags, errors);
    m_readable = read.ok();
    // The file is remembered only once it had errors. Its texts then wait in m_pendingErrors until
    // TakeDecodeErrors, and loading it again adds nothing.
    if (!errors.isEmpty() && !m_reported.contains(file)) {
        m_reported.insert(file);
        m_pendingErrors += errors;
    }
    m_fromFile = m_readable ? ReadAteValues(m_tags) : AteValues();
    m_loaded = true;

    // out may be carry.shown itself: the result is made apart and given at the end.
    AteValues result = m_fromFile;
    for (AteField field : carry.locked)
        result[field] = carry.shown[field];
    const auto& pictures = carry.shown.List(AteList::Pictures);
    const bool pictureKept =
        std::any_of(pictures.begin(), pictures.end(), [](const AteRow& r) { return r.keep; });
    for (int l = 0; l < kAteListCount; ++l) {
        const AteList list = AteList(l);
        std::vector<AteRow> rows;
        // Keys of the kept rows: a row of the file with the same key is left out, so the kept one
        // takes its place. Rows of the file are not compared with each other.
        QSet<QString> keys;
        for (const AteRow& kept : carry.shown.List(list)) {
            if (!kept.keep)
                continue;
            AteRow row = kept;
            row.source = -1;
            keys.insert(RowKey(list, row));
            rows.push_back(std::move(row));
        }
        if (!(pictureKept && heldByPicture(list)))
            for (const AteRow& row : m_fromFile.List(list))
                if (!keys.contains(RowKey(list, row)))
                    rows.push_back(row);
        result.List(list) = std::move(rows);
    }
    // Runs after the locked fields, so the number replaces even a locked track. With next track 4,
    // "3/12" becomes "4/12" and "3" becomes "4", both marked for saving; a next track of 0 is
    // shown unmarked.
    if (carry.autoTrack && !firstLoad) {
        const QString total = result[AteField::Track].text.section('/', 1, 1);
        result[AteField::Track] = {total.toInt() > 0 ? QString("%1/%2").arg(m_nextTrack).arg(total)
                                                     : QString::number(m_nextTrack),
                                   m_nextTrack > 0};
    }
    if (m_options.readFileDate && m_readable)
        result[AteField::EncodingDate] = {modificationDate(file).toString("yyyy-MM-dd"), true};
    if (m_options.filenameAsOriginal)
        result[AteField::OriginalFilename] = {QFileInfo(file).fileName(), false};
    // Has to come after the steps above, so that ID3v1 gets the locked values and the new track
    // number, not those of the file.
    if (carry.autoConvert)
        AutoCopyID3v2ToID3v1(result);
    m_shownAtLoad = result;
    out = std::move(result);
    return read;
}

AteChanges AteSession::ChangesOf(const AteValues& now) const
{
    // The "::" picks the free function; without it the name would find this member.
    return ::ChangesOf(m_fromFile, m_shownAtLoad, now);
}

QStringList AteSession::TakeDecodeErrors()
{
    QStringList out;
    std::swap(out, m_pendingErrors);
    return out;
}

Result AteSession::CacheCurrent(const AteValues& now, bool saveID3v2, bool saveID3v1, bool& wrote)
{
    wrote = false;
    if (!m_loaded)
        return {};
    AteChanges changes = ChangesOf(now);
    // Changes of a tag that is not to be saved are dropped first, so they neither count as a
    // change nor reach the loaded tags. Lists exist only in ID3v2.
    std::erase_if(changes.fields,
                  [&](AteField f) { return IsID3v1Field(f) ? !saveID3v1 : !saveID3v2; });
    if (!saveID3v2)
        changes.lists.clear();
    if (!changes.Any())
        return {};
    if (!m_readable)
        return Result::failure("The tags of " + CurrentFile() +
                               " could not be read, so the changes were not cached.");
    ApplyAteChanges(m_tags, m_shownAtLoad, now, changes);
    // From here on a further call returns at once with wrote false, until Load sets this again.
    m_loaded = false;
    const AteCacheFiles caches = CacheFilesOf(m_current);
    Result result;
    bool any = false;
    if (changes.AnyID3v2()) {
        const Status s = m_tags.v2->SaveID3v2ToFile(LocalPath(caches.id3v2));
        result.add(Result::from(s));
        any = any || s.ok();
    }
    if (changes.AnyID3v1()) {
        const Status s = m_tags.v1->SaveID3v1ToFile(LocalPath(caches.id3v1));
        result.add(Result::from(s));
        any = any || s.ok();
    }
    // One saved cache file is enough to mark the file as cached, so wrote can be true while the
    // result carries the failure of the other.
    if (any) {
        m_cachedBySeries.insert(m_current);
        wrote = true;
    }
    return result;
}

void AteSession::MarkWritten(int index)
{
    // Only forgets the index; the cache files themselves are not touched.
    m_cachedBySeries.remove(index);
}

void AteSession::DiscardCaches()
{
    // Both names are tried although perhaps only one was written; removing a file that does not
    // exist does nothing.
    for (int index : CachedBySeries()) {
        const AteCacheFiles caches = CacheFilesOf(index);
        QFile::remove(caches.id3v2);
        QFile::remove(caches.id3v1);
    }
    m_cachedBySeries.clear();
}
