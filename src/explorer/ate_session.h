#pragma once

#include "base/batch/result.h"
#include "explorer/ate_apply.h"
#include "explorer/ate_values.h"
#include "tags/mp3/mp3_object.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <set>
#include <vector>

struct AteOptions
{
    TMP3Options mp3;
    QString cacheFolder;             // with a trailing "/"
    bool readFileDate = false;       // "Read File Date"
    bool filenameAsOriginal = false; // "Use Filename As Original Filename"
};

// What loading a file keeps of the form and adds to it.
struct AteCarry
{
    AteValues shown;           // the form before the load
    std::set<AteField> locked; // fields that keep their value (and save box)
    bool autoTrack = false;    // "Auto Inc./Dec. Track": the track becomes NextTrack()
    bool autoConvert = false;  // "Auto convert ID3v2->ID3v1"
};

// A series of files in the advanced tag editor: which file is shown, which have tags waiting in
// the cache, and the one file loaded. Edits reach the cache files of a file when the user moves
// on; the window writes them into the files (CommitCachedTags) and tells the series.
class AteSession
{
public:
    explicit AteSession(AteOptions options);

    void AddFile(const QString& fileName);
    int Count() const { return int(m_files.size()); }
    const QStringList& Files() const { return m_files; }
    int Current() const { return m_current; }
    QString CurrentFile() const { return m_files.value(m_current); }
    int NextTrack() const { return m_nextTrack; }
    void SetNextTrack(int track) { m_nextTrack = track; }

    AteCacheFiles CacheFilesOf(int index) const;
    // Whether the file's tags wait in the cache (written by this series or another window).
    bool HasCache(int index) const;
    // Files whose cache files this series wrote and that were not written into the file yet.
    QList<int> CachedBySeries() const;
    bool AnyCachedBySeries() const { return !m_cachedBySeries.isEmpty(); }

    // Loads file index and gives the values to show: the file's (its cached tags when it has
    // them), with what stays from the form (locked fields, kept rows; while a picture row is
    // kept no list takes rows from the file), the automatic track number unless keepTrack
    // (the same file again), the file date and name options and the automatic copy into ID3v1.
    // A file that cannot be read gives empty values and the error.
    Result Load(int index, const AteCarry& carry, bool firstLoad, AteValues& out);
    // What the loaded file holds, against which the fields' changes are measured.
    const AteValues& FromFile() const { return m_fromFile; }
    // What the load gave to show, against which the lists' changes are measured.
    const AteValues& ShownAtLoad() const { return m_shownAtLoad; }
    // The changes of the form against the loaded file.
    AteChanges ChangesOf(const AteValues& now) const;
    const AteTags& Tags() const { return m_tags; }
    bool Loaded() const { return m_loaded; }
    // The decode error texts of files not reported before, once per file.
    QStringList TakeDecodeErrors();

    // Writes what now changed against the loaded file into its cache files (only the tags
    // chosen) and marks the file cached. Nothing is written when nothing changed (wrote false).
    // The loaded tags are used up: Load before caching again.
    Result CacheCurrent(const AteValues& now, bool saveID3v2, bool saveID3v1, bool& wrote);
    // The file's cached tags were written into it (or given up).
    void MarkWritten(int index);
    // Removes the cache files of the files this series cached and forgets them; cache files of
    // other windows and files stay.
    void DiscardCaches();

private:
    AteOptions m_options;
    QStringList m_files;
    int m_current = -1;
    int m_nextTrack = 0;
    QSet<int> m_cachedBySeries;
    QSet<QString> m_reported;
    QStringList m_pendingErrors;
    AteTags m_tags;
    AteValues m_fromFile;
    AteValues m_shownAtLoad;
    bool m_loaded = false;
    bool m_readable = false;
};
