#include "base/journal/move_list.h"

#include "base/files/local_path.h"

#include <cstring>
#include <string>

namespace journal {
namespace {

template <typename T>
void put(QByteArray& out, T value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void putBytes(QByteArray& out, const std::string& bytes)
{
    put(out, std::uint32_t(bytes.size()));
    out.append(bytes.data(), qsizetype(bytes.size()));
}

// Reads from a blob without ever running past its end.
class Reader
{
public:
    explicit Reader(const QByteArray& blob) : m_data(blob.constData()), m_left(blob.size()) {}
    template <typename T>
    bool get(T& value)
    {
        if (m_left < qsizetype(sizeof value))
            return false;
        std::memcpy(&value, m_data, sizeof value);
        skip(sizeof value);
        return true;
    }
    bool getPath(QString& path)
    {
        std::uint32_t length = 0;
        if (!get(length) || m_left < qsizetype(length))
            return false;
        path = PathFromLocal(std::string(m_data, length));
        skip(length);
        return true;
    }
    bool atEnd() const { return m_left == 0; }

private:
    void skip(qsizetype n)
    {
        m_data += n;
        m_left -= n;
    }
    const char* m_data;
    qsizetype m_left;
};

} // namespace

QByteArray PackMoves(const std::vector<const Entry*>& moves)
{
    // Each move: two lengths and paths, and three numbers.
    constexpr qsizetype kFixed = 2 * sizeof(std::uint32_t) + 3 * sizeof(std::int64_t);
    std::vector<std::pair<std::string, std::string>> paths;
    paths.reserve(moves.size());
    qsizetype size = 0;
    for (const Entry* e : moves) {
        paths.emplace_back(LocalPath(e->path), LocalPath(e->newPath));
        size += kFixed + qsizetype(paths.back().first.size() + paths.back().second.size());
    }
    QByteArray out;
    out.reserve(size);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        putBytes(out, paths[i].first);
        putBytes(out, paths[i].second);
        put(out, moves[i]->before.size);
        put(out, moves[i]->before.modified);
        put(out, moves[i]->before.inode);
    }
    return out;
}

std::vector<Entry> UnpackMoves(const QByteArray& blob, std::int64_t first, std::int64_t batch)
{
    std::vector<Entry> out;
    Reader in(blob);
    while (!in.atEnd()) {
        Entry e;
        if (!in.getPath(e.path) || !in.getPath(e.newPath) || !in.get(e.before.size) ||
            !in.get(e.before.modified) || !in.get(e.before.inode))
            break;
        e.id = first + std::int64_t(out.size());
        e.batch = batch;
        e.list = first;
        e.kind = ChangeKind::Move;
        out.push_back(std::move(e));
    }
    return out;
}

QByteArray PackMarks(const std::vector<MoveMark>& marks)
{
    QByteArray out;
    out.reserve(qsizetype(marks.size()) * 16);
    for (const MoveMark& m : marks) {
        put(out, m.index);
        put(out, std::uint32_t(m.state));
        put(out, m.doneOrder);
    }
    return out;
}

std::vector<MoveMark> UnpackMarks(const QByteArray& blob)
{
    std::vector<MoveMark> out;
    Reader in(blob);
    for (;;) {
        MoveMark m;
        std::uint32_t state = 0;
        if (!in.get(m.index) || !in.get(state) || !in.get(m.doneOrder))
            break;
        m.state = EntryState(state);
        out.push_back(m);
    }
    return out;
}

QByteArray PackDoneMarks(const std::vector<const Entry*>& entries)
{
    QByteArray out;
    out.reserve(qsizetype(entries.size()) * 48);
    for (const Entry* e : entries) {
        put(out, e->id);
        put(out, std::uint32_t(e->state));
        put(out, e->doneOrder);
        put(out, e->after.size);
        put(out, e->after.modified);
        put(out, e->after.inode);
        putBytes(out, e->newPath.isEmpty() ? std::string() : LocalPath(e->newPath));
    }
    return out;
}

std::vector<Entry> UnpackDoneMarks(const QByteArray& blob)
{
    std::vector<Entry> out;
    Reader in(blob);
    for (;;) {
        Entry e;
        std::uint32_t state = 0;
        if (!in.get(e.id) || !in.get(state) || !in.get(e.doneOrder) || !in.get(e.after.size) ||
            !in.get(e.after.modified) || !in.get(e.after.inode) || !in.getPath(e.newPath))
            break;
        e.state = EntryState(state);
        out.push_back(std::move(e));
    }
    return out;
}

} // namespace journal
