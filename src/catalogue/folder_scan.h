#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <string>
#include <string_view>
#include <vector>

// The folder walk of a catalogue scan: which folders hold audio files, and the tree they form
// below the mapped folder.
namespace folderscan {

// "*.mp3" in any letter case.
bool isAudioFileName(const QString& name);
bool isAudioFileName(std::string_view localName);

// A name's bytes as a QString, as PathFromLocal gives them (local_path.h); plain ASCII names,
// nearly all of them, without its per-character work.
QString NameFromLocal(std::string_view bytes);

// What tells a file changed without reading it: its size and modification time (nanoseconds).
struct FileStamp
{
    qint64 size = -1;
    qint64 mtime = 0;
    bool operator==(const FileStamp&) const = default;
};

// A folder holding audio files, with their names as the file system gives them (bytes, UTF-8 or
// not) kept one after another in one buffer, so that a walk of many thousand files makes no
// allocation per file.
class AudioFolder
{
public:
    explicit AudioFolder(QString path = {}) : m_path(std::move(path)) {}
    const QString& path() const { return m_path; } // ends in "/"
    std::size_t size() const { return m_files.size(); }
    bool empty() const { return m_files.empty(); }
    std::string_view name(std::size_t i) const
    {
        return {m_names.data() + m_files[i].offset, m_files[i].length};
    }
    // Whether the file could be examined when it was found, and what it was then.
    bool stamped(std::size_t i) const { return m_files[i].stamped; }
    const FileStamp& stamp(std::size_t i) const { return m_files[i].stamp; }
    // Every name as a QString (NameFromLocal), in listing order.
    QStringList names() const;

    void add(std::string_view name, const FileStamp* stamp);

private:
    struct File
    {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
        bool stamped = false;
        FileStamp stamp;
    };
    QString m_path;
    std::string m_names;
    std::vector<File> m_files;
};

struct AudioWalk
{
    // Depth first: every folder that directly holds an audio file, in the order found, each
    // with its audio files in the file system's order.
    std::vector<AudioFolder> folders;
    // Folders that could not be listed.
    QStringList unreadable;
};

// Walks folder (ending in "/" or not). Hidden folders (name starting with ".") are not walked,
// and a folder reached twice through links is walked once; links are followed. Names that are
// not UTF-8 are found too. With stampFiles, each audio file's stamp is taken as it is listed,
// relative to its open folder.
AudioWalk WalkAudioFolders(const QString& folder, bool stampFiles = false);

struct FolderNode {
    QString name;
    bool hasFiles = false;
    int level = 0;           // 0 for a direct subfolder of the mapped folder
    int parentPosition = -1; // pre-order position of the parent, -1 for a top-level node
    QString relativePath;    // from the mapped folder, ending in "/"
};

struct FolderTree {
    bool rootHasFiles = false;     // the mapped folder itself holds audio files
    std::vector<FolderNode> nodes; // pre-order; a node's position is its index
};

// The part of the tree of audioFolders strictly below mappedFolder (both ending in "/").
FolderTree BuildFolderTree(const QStringList& audioFolders, const QString& mappedFolder);

} // namespace folderscan
