#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The files named by command-line paths, one at a time: files as given, folders (when
// recursive) walked for "*.mp3" in any letter case. A folder's files come out in the order of
// their full paths, as if the whole walk were sorted, but only one folder level is held at a
// time, so memory does not grow with the number of files. Names are bytes: names that are not
// valid UTF-8 are found too.
class FileWalk
{
public:
    FileWalk(QStringList paths, bool recursive);
    ~FileWalk();

    // The next file, or nothing at the end. Problems (a folder without -r, a folder that cannot
    // be read) go to errors as they are met.
    std::optional<QString> Next(QStringList& errors);

private:
    struct Level {
        std::string folder;
        std::vector<std::pair<std::string, bool>> entries; // name, is a folder
        std::size_t next = 0;
    };
    bool enter(const std::string& folder, QStringList& errors);

    QStringList m_paths;
    int m_nextPath = 0;
    bool m_recursive;
    std::vector<Level> m_stack;
};
