/*
 * Puts on disk what a save is about to do to its files, and later uses that record to finish or
 * undo the save. Render turns a batch of intents into bytes ending in a hash, IntentRecord::Write
 * stores them synced, locked and named, and the record's destructor deletes the file unless Keep
 * was called. After a kill, RecoverInterruptedSaves takes the lock of each record it finds, parses
 * it and applies its intents: old bytes go back, or a waiting new file is copied in. Locks tell
 * running saves from dead ones, so a record's descriptor must stay open as long as its save runs.
 */
#include "tags/file/save_intent.h"

#include "tags/file/file_access.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kMagic = "ORVANE-SAVE-INTENT\n";
constexpr std::size_t kCopyChunk = 256 * 1024;
// A record holds at most the old bytes of a tag: anything larger is not one of ours.
constexpr std::size_t kMaxRecordSize = 512u * 1024 * 1024;

// High half first, the order Reader::u64 expects: 0x0000000100000002 is stored as 00 00 00 01 00
// 00 00 02.
void appendBE64(ByteVector& out, std::uint64_t v)
{
    appendBE32(out, static_cast<std::uint32_t>(v >> 32));
    appendBE32(out, static_cast<std::uint32_t>(v));
}

// A length goes before the text, so a path may hold any byte without needing an end mark: "abc"
// becomes 00 00 00 03 61 62 63.
void appendText(ByteVector& out, const std::string& text)
{
    appendBE32(out, static_cast<std::uint32_t>(text.size()));
    appendString(out, text);
}

// Reads the fields of a record in order; any read past the end marks it bad.
class Reader
{
public:
    explicit Reader(ByteView bytes) : m_bytes(bytes) {}
    bool bad() const { return m_bad; }
    std::size_t pos() const { return m_pos; }
    std::uint64_t u64()
    {
        // Read in a statement of its own because C++ does not fix which side of | is evaluated
        // first; two calls in one expression could swap the halves.
        std::uint64_t high = u32();
        return (high << 32) | u32();
    }
    std::uint32_t u32()
    {
        if (!need(4))
            return 0;
        std::uint32_t v = m_bytes.be32(m_pos);
        m_pos += 4;
        return v;
    }
    std::uint8_t u8()
    {
        if (!need(1))
            return 0;
        return m_bytes[m_pos++];
    }
    ByteView bytes(std::size_t n)
    {
        if (!need(n))
            return {};
        ByteView v = m_bytes.mid(m_pos, n);
        m_pos += n;
        return v;
    }
    // After a failed read the length is 0 and the text empty, so callers may read on and ask bad()
    // later.
    std::string text() { return bytes(u32()).toString(); }

private:
    // Once bad, always bad: later reads return zeros or nothing and do not move. m_pos never
    // passes the size, so the subtraction cannot wrap, while m_pos + n could for a huge n.
    bool need(std::size_t n)
    {
        if (m_bad || m_bytes.size() - m_pos < n)
            m_bad = true;
        return !m_bad;
    }
    ByteView m_bytes;
    std::size_t m_pos = 0;
    bool m_bad = false;
};

// Opens the target and checks it is still the file the record was written for: a file put in
// its place since then must not receive another file's bytes.
int openTarget(const SaveIntent& intent, Status& error)
{
    int fd = ::open(intent.target.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        // Returning -1 has two meanings, told apart by error: a success status says the target is
        // gone or replaced and the intent has nothing left to do, a failure says it could not be
        // opened and must be tried again.
        error = errno == ENOENT ? Status() : Status::failure(intent.target + ": " + systemErrorText());
        return -1;
    }
    struct stat st {};
    // An inode number is unique only within its device, so both must match.
    if (::fstat(fd, &st) != 0 || st.st_dev != intent.device || st.st_ino != intent.inode) {
        ::close(fd);
        error = Status();
        return -1;
    }
    return fd;
}

// True only when the length and the hash of every region match the finished save. A short or
// failed read counts as no match, which leads to the old bytes being put back.
bool holdsNewBytes(int fd, const SaveIntent& intent)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size != intent.newSize)
        return false;
    ByteVector current;
    for (const auto& region : intent.regions) {
        current.resize(region.newLength);
        if (::pread(fd, current.data(), current.size(), region.offset) !=
                static_cast<ssize_t>(current.size()) ||
            SaveIntent::Hash(current) != region.newHash)
            return false;
    }
    return true;
}

Status restoreBytes(const SaveIntent& intent, bool evenWhenFinished)
{
    Status error;
    int fd = openTarget(intent, error);
    if (fd < 0)
        return error; // gone or replaced: nothing of ours to undo
    Status result;
    if (evenWhenFinished || !holdsNewBytes(fd, intent)) {
        // After the first failed write the remaining regions are skipped and the error is
        // reported. Starting over is harmless, since each region goes to a fixed offset.
        for (const auto& region : intent.regions)
            if (result)
                result = writeAllAt(fd, region.offset, region.oldBytes);
        // Sets the old length once the regions are back: a file that had grown from 1000 to 1200
        // bytes loses the last 200 again.
        if (result && ::ftruncate(fd, intent.oldSize) != 0)
            result = Status::failure(systemErrorText());
    }
    // Synced even when no byte had to be restored, because success lets the caller delete the
    // record, and by then the file's content must be on disk.
    if (result && ::fsync(fd) != 0)
        result = Status::failure(systemErrorText());
    ::close(fd);
    if (!result)
        return Status::failure("Cannot restore " + intent.target + ": " + result.message());
    return {};
}

} // namespace

// Works from offset 0 with positioned reads, so a copy that failed halfway can simply be run again
// with the same descriptors. A size of 600 KiB is read in steps of at most 256, 256 and 88 KiB.
Status CopyFileInto(int from, int to, std::int64_t size)
{
    ByteVector chunk(kCopyChunk);
    for (std::int64_t offset = 0; offset < size;) {
        auto want = static_cast<std::size_t>(std::min<std::int64_t>(size - offset, kCopyChunk));
        ssize_t n = ::pread(from, chunk.data(), want, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Status::failure(n == 0 ? "the new file is shorter than expected"
                                          : systemErrorText());
        Status written = writeAllAt(to, offset, ByteView(chunk.data(), static_cast<std::size_t>(n)));
        if (!written)
            return written;
        offset += n;
    }
    // Cutting comes after the copy: an original longer than the new file would otherwise keep its
    // old tail behind the new content.
    if (::ftruncate(to, size) != 0 || ::fsync(to) != 0)
        return Status::failure(systemErrorText());
    return {};
}

namespace {

Status copyBack(const SaveIntent& intent)
{
    Status error;
    int target = openTarget(intent, error);
    if (target < 0)
        return error;
    int source = ::open(intent.source.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // Checked before the target is written: a source of the wrong length must not overwrite an
    // original that may still be whole.
    if (source < 0 || ::fstat(source, &st) != 0 || st.st_size != intent.newSize) {
        // Without the complete new file there is nothing to finish; the record keeps saying so.
        if (source >= 0)
            ::close(source);
        ::close(target);
        return Status::failure("Cannot finish saving " + intent.target + ": the new file " +
                               intent.source + " is missing or incomplete");
    }
    Status copied = CopyFileInto(source, target, intent.newSize);
    ::close(source);
    ::close(target);
    if (!copied)
        return Status::failure("Cannot finish saving " + intent.target + ": " + copied.message());
    ::unlink(intent.source.c_str());
    return {};
}

bool isSaveFile(const std::string& name)
{
    return name.starts_with(kSaveTempPrefix);
}

// Opens a file and takes its lock without waiting; -1 when a running save holds it.
int lockIfFree(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return -1;
    // The lock belongs to the open descriptor, so the caller holds it until it closes the returned
    // fd.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

std::uint64_t SaveIntent::Hash(ByteView bytes)
{
    // FNV-1a with 64-bit wraparound; no bytes give the start value. Records on disk carry these
    // hashes, so a changed constant or order of steps would make existing records fail to parse.
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

// Layout: magic, count, the intents with their regions, then a hash. Parse reads the fields in
// exactly this order, so both must change together.
ByteVector SaveIntent::Render(const std::vector<SaveIntent>& intents)
{
    ByteVector out;
    appendString(out, kMagic);
    appendBE32(out, static_cast<std::uint32_t>(intents.size()));
    for (const SaveIntent& intent : intents) {
        // The numeric value of Kind is part of the record format; Parse accepts just 1 and 2.
        out.push_back(static_cast<std::uint8_t>(intent.kind));
        appendBE64(out, intent.device);
        appendBE64(out, intent.inode);
        appendBE64(out, static_cast<std::uint64_t>(intent.oldSize));
        appendBE64(out, static_cast<std::uint64_t>(intent.newSize));
        appendText(out, intent.target);
        appendText(out, intent.source);
        appendBE32(out, static_cast<std::uint32_t>(intent.regions.size()));
        for (const auto& region : intent.regions) {
            appendBE64(out, static_cast<std::uint64_t>(region.offset));
            appendBE32(out, static_cast<std::uint32_t>(region.oldBytes.size()));
            appendBytes(out, region.oldBytes);
            appendBE32(out, region.newLength);
            appendBE64(out, region.newHash);
        }
    }
    // The hash is computed before it is appended, so it covers everything in front of it and not
    // itself.
    appendBE64(out, Hash(out));
    return out;
}

std::optional<std::vector<SaveIntent>> SaveIntent::Parse(ByteView bytes)
{
    // The smallest record is the 19-byte magic, a 4-byte count and the 8-byte hash, 31 bytes; this
    // also keeps the subtraction below from wrapping.
    if (bytes.size() < kMagic.size() + 12 || !bytes.startsWith(kMagic))
        return std::nullopt;
    ByteView body = bytes.mid(0, bytes.size() - 8);
    Reader check(bytes.mid(body.size()));
    if (check.u64() != Hash(body))
        return std::nullopt; // cut short by a kill before it was synced
    Reader r(body.mid(kMagic.size()));
    std::vector<SaveIntent> intents;
    const std::uint32_t count = r.u32();
    // Testing bad() in both loops stops them at the first read past the end, however large the
    // stored count is.
    for (std::uint32_t k = 0; k < count && !r.bad(); ++k) {
        SaveIntent intent;
        const std::uint8_t kind = r.u8();
        if (kind != 1 && kind != 2)
            return std::nullopt;
        intent.kind = static_cast<Kind>(kind);
        intent.device = r.u64();
        intent.inode = r.u64();
        intent.oldSize = static_cast<std::int64_t>(r.u64());
        intent.newSize = static_cast<std::int64_t>(r.u64());
        intent.target = r.text();
        intent.source = r.text();
        const std::uint32_t regions = r.u32();
        for (std::uint32_t i = 0; i < regions && !r.bad(); ++i) {
            Region region;
            region.offset = static_cast<std::int64_t>(r.u64());
            region.oldBytes = r.bytes(r.u32()).toVector();
            region.newLength = r.u32();
            region.newHash = r.u64();
            intent.regions.push_back(std::move(region));
        }
        if (intent.target.empty() || intent.oldSize < 0 || intent.newSize < 0)
            return std::nullopt;
        intents.push_back(std::move(intent));
    }
    if (r.bad())
        return std::nullopt;
    return intents;
}

Status SaveIntent::Apply() const
{
    return kind == Kind::RestoreBytes ? restoreBytes(*this, false) : copyBack(*this);
}

Status SaveIntent::Undo() const
{
    // For RestoreBytes intents only: kind is not looked at, and without regions just the old
    // length would be set.
    return restoreBytes(*this, true);
}

std::unique_ptr<IntentRecord> IntentRecord::Write(const std::string& folder,
                                                  const std::string& companion,
                                                  const std::vector<SaveIntent>& intents,
                                                  Status& error_)
{
    // Written unnamed (or under a temporary name), locked, and given its name only when
    // complete and synced: a record under its final name is never one still being written.
    std::string error;
    std::string final; // empty while unnamed
    const int fd = createLockedFile(folder, kSaveTempPrefix, error, final);
    if (fd < 0) {
        error_ = Status::failure("Cannot create a save record in " + folder + ": " + error);
        return nullptr;
    }
    // A companion /music/.orvane-save-x gives .orvane-save-x.intent. Recovery relies on this
    // pairing to spare a temporary file whose record still exists.
    const std::string finalName =
        companion.empty() ? std::string() : fileNameOf(companion) + kIntentSuffix;
    Status written = writeAllAt(fd, 0, SaveIntent::Render(intents));
    if (written && ::fsync(fd) != 0)
        written = Status::failure(systemErrorText());
    if (written)
        written = nameLockedFile(fd, folder, kSaveTempPrefix, kIntentSuffix, finalName, final);
    // The folder is synced too, since a new name may be lost in a crash even when the file's
    // content is on disk. Only after this may the caller touch the target.
    if (written)
        written = syncFolder(folder);
    if (!written) {
        if (!final.empty())
            ::unlink(final.c_str()); // its name, or the temporary name of a named one
        ::close(fd);
        error_ = Status::failure("Cannot write a save record in " + folder + ": " +
                                 written.message());
        return nullptr;
    }
    // The open descriptor passes to the record object, and the lock with it.
    return std::unique_ptr<IntentRecord>(new IntentRecord(final, fd));
}

IntentRecord::~IntentRecord()
{
    // The name goes before the lock is released, so no recovery can pick up a record whose save is
    // done. A kept record is unlocked by the close and becomes free for recovery.
    if (!m_keep)
        ::unlink(m_path.c_str());
    ::close(m_fd);
}

std::vector<std::string> RecoverInterruptedSaves(const std::string& folder)
{
    std::vector<std::string> problems;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return problems;
    std::vector<std::string> records, temps;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!isSaveFile(name))
            continue;
        (name.ends_with(kIntentSuffix) ? records : temps).push_back(name);
    }
    ::closedir(dir);

    // Records come before temporary files: applying a copy-back needs its source, and a source
    // whose record is gone can then be swept below.
    for (const std::string& name : records) {
        const std::string path = folder + "/" + name;
        int fd = lockIfFree(path);
        if (fd < 0)
            continue;
        struct stat st {};
        ByteVector bytes;
        if (::fstat(fd, &st) == 0 && st.st_size > 0 &&
            static_cast<std::uint64_t>(st.st_size) <= kMaxRecordSize) {
            bytes.resize(static_cast<std::size_t>(st.st_size));
            if (::pread(fd, bytes.data(), bytes.size(), 0) != st.st_size)
                bytes.clear();
        }
        const auto intents = SaveIntent::Parse(bytes);
        // A record that does not parse was cut short before it was synced: its save had not
        // touched any file yet.
        bool applied = true;
        for (const SaveIntent& intent : intents.value_or(std::vector<SaveIntent>())) {
            int sourceLock = -1;
            if (intent.kind == SaveIntent::Kind::CopyBack)
                sourceLock = lockIfFree(intent.source); // a sweep elsewhere must not take it
            Status done = intent.Apply();
            if (!done) {
                applied = false;
                problems.push_back(done.message());
            }
            if (sourceLock >= 0)
                ::close(sourceLock);
        }
        // One failed intent keeps the whole record. The lock is held until after the unlink, so
        // two recoveries cannot work on the same record at once.
        if (applied)
            ::unlink(path.c_str());
        ::close(fd);
    }
    for (const std::string& name : temps) {
        const std::string path = folder + "/" + name;
        if (::access((path + kIntentSuffix).c_str(), F_OK) == 0)
            continue; // the new file of a copy-back still to be finished
        // A running save holds this lock, so its temporary file is passed over.
        int fd = lockIfFree(path);
        if (fd < 0)
            continue;
        ::unlink(path.c_str());
        ::close(fd);
    }
    return problems;
}

std::vector<std::string> RecoverInterruptedSavesThrottled(const std::string& folder)
{
    constexpr auto kInterval = std::chrono::seconds(5);
    // Guards the map alone; recovery itself runs outside the lock, so a slow folder does not hold
    // up calls for others.
    static std::mutex mutex;
    static std::map<std::string, std::chrono::steady_clock::time_point> lastLook;
    const auto now = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(mutex);
        auto it = lastLook.find(folder);
        // After a look at second 0, a call at second 3 returns an empty list without looking, and
        // one at second 5 looks again. Empty therefore does not prove that the folder has nothing
        // to recover.
        if (it != lastLook.end() && now - it->second < kInterval)
            return {};
        // Noted before the recovery starts, so a second thread asking meanwhile does not begin the
        // same work.
        lastLook[folder] = now;
    }
    auto problems = RecoverInterruptedSaves(folder);
    if (!problems.empty()) {
        std::lock_guard lock(mutex);
        lastLook.erase(folder); // what could not be recovered is tried again at the next touch
    }
    return problems;
}
