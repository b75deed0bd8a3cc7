/*
 * Turns moves and marks into byte blobs and back. The packers append fixed-width fields and paths
 * one after another, with no header or field names, so each unpacker must read the same fields in
 * the same order as its packer wrote them. Reading goes through Reader, which checks what is left
 * before it copies; an unpacker stops at the first read that fails and returns what it had
 * gathered. A move list also leans on its own order: its paths build on earlier ones and its ids
 * come from position.
 */
#include "base/journal/move_list.h"

#include "base/files/local_path.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace journal {
namespace {

// The value goes in with the machine's own byte order and the width of T, so an enum is cast to a
// fixed-width type before it comes here.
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
    // Keeps only a pointer into the blob, which must outlive the reader unchanged.
    explicit Reader(const QByteArray& blob) : m_data(blob.constData()), m_left(blob.size()) {}
    template <typename T>
    bool get(T& value)
    {
        if (m_left < qsizetype(sizeof value))
            return false;
        // Copied rather than read through a cast pointer: after a path of varying length a field
        // can lie at an unaligned address.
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
    // A path kept as the length it shares with base and the UTF-16 units after it.
    bool getPathAfter(const QString& base, QString& path)
    {
        std::uint32_t shared = 0, rest = 0;
        // Both lengths come from the blob and are checked before use: shared must fit in base, and
        // rest in the bytes left. Dividing the bytes left by the unit size avoids a product that
        // could overflow.
        if (!get(shared) || !get(rest) || shared > std::uint32_t(base.size()) ||
            m_left / qsizetype(sizeof(QChar)) < qsizetype(rest))
            return false;
        path.resize(qsizetype(shared) + qsizetype(rest));
        std::memcpy(path.data(), base.constData(), shared * sizeof(QChar));
        std::memcpy(path.data() + shared, m_data, rest * sizeof(QChar));
        skip(qsizetype(rest) * qsizetype(sizeof(QChar)));
        return true;
    }
    bool atEnd() const { return m_left == 0; }

private:
    // Does no check of its own: callers have already compared n with m_left.
    void skip(qsizetype n)
    {
        m_data += n;
        m_left -= n;
    }
    const char* m_data;
    qsizetype m_left;
};

// The length two paths share from their start.
std::uint32_t sharedLength(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const QChar* x = a.constData();
    const QChar* y = b.constData();
    qsizetype i = 0;
    // This may stop between the halves of a surrogate pair; the reader joins the units again, so
    // the path still comes out whole.
    while (i < n && x[i] == y[i])
        ++i;
    return std::uint32_t(i);
}

// path as the length it shares with base and the UTF-16 units after it.
void putPathAfter(QByteArray& out, const QString& base, const QString& path)
{
    // With base "/m/a1.mp3" and path "/m/a2.mp3", shared is 4 and rest is 5, so only "2.mp3"
    // follows the two lengths.
    const std::uint32_t shared = sharedLength(base, path);
    const std::uint32_t rest = std::uint32_t(path.size()) - shared;
    put(out, shared);
    put(out, rest);
    out.append(reinterpret_cast<const char*>(path.constData() + shared),
               qsizetype(rest) * qsizetype(sizeof(QChar)));
}

// Appends a move read from a list whose first id is first.
void addListed(std::vector<Entry>& out, Entry&& e, std::int64_t first, std::int64_t batch)
{
    // The id comes from the moves already in out, so out must hold this list alone, in its packed
    // order: the move at index i gets first + i.
    e.id = first + std::int64_t(out.size());
    e.batch = batch;
    e.list = first;
    e.kind = ChangeKind::Move;
    out.push_back(std::move(e));
}

} // namespace

QByteArray PackMoveList(const std::vector<std::pair<QString, QString>>& moves,
                        const std::vector<FileStamp>& stamps)
{
    QByteArray out;
    out.reserve(qsizetype(moves.size()) * 96);
    const QString none;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        // The first move has no path before it and is packed against an empty one, so it is kept
        // whole. UnpackMoveList must pick the same bases.
        putPathAfter(out, i > 0 ? moves[i - 1].first : none, moves[i].first);
        putPathAfter(out, moves[i].first, moves[i].second);
        // A move beyond the end of stamps gets a default stamp, so each move has the same fields.
        const FileStamp stamp = i < stamps.size() ? stamps[i] : FileStamp{};
        put(out, stamp.size);
        put(out, stamp.modified);
        put(out, stamp.inode);
    }
    return out;
}

std::vector<Entry> UnpackMoveList(const QByteArray& blob, std::int64_t first, std::int64_t batch)
{
    std::vector<Entry> out;
    Reader in(blob);
    QString last;
    while (!in.atEnd()) {
        Entry e;
        // The new path is rebuilt from e.path, so e.path must be read first. Damage ends the list
        // here, since later paths depend on this one.
        if (!in.getPathAfter(last, e.path) || !in.getPathAfter(e.path, e.newPath) ||
            !in.get(e.before.size) || !in.get(e.before.modified) || !in.get(e.before.inode))
            break;
        // Copied before e is moved away on the next line.
        last = e.path;
        addListed(out, std::move(e), first, batch);
    }
    return out;
}

std::vector<Entry> UnpackLocalMoveList(const QByteArray& blob, std::int64_t first,
                                       std::int64_t batch)
{
    std::vector<Entry> out;
    Reader in(blob);
    while (!in.atEnd()) {
        Entry e;
        if (!in.getPath(e.path) || !in.getPath(e.newPath) || !in.get(e.before.size) ||
            !in.get(e.before.modified) || !in.get(e.before.inode))
            break;
        // Here each path stands by itself, so no earlier path is carried along.
        addListed(out, std::move(e), first, batch);
    }
    return out;
}

QByteArray PackMarks(const std::vector<MoveMark>& marks)
{
    QByteArray out;
    out.reserve(qsizetype(marks.size()) * 16);
    for (const MoveMark& m : marks) {
        put(out, m.index);
        // Stored as 32 bits whatever the enum's own size; UnpackMarks reads the same width.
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
        // Running out of bytes is also the normal end of the loop, so an empty blob gives no
        // marks.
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
        // An empty new path becomes a length of 0 with no bytes after it.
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
