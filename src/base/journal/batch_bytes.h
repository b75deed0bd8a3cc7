#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// The old tag bytes of the journal's batches, one file per batch in a folder beside the
// database, appended in the order recorded. Kept in the database they would be written twice
// (into its log, then into itself) and copied through its pages; here they are written once.
// The database rows hold where each entry's bytes are.
namespace journal {

// Reads length bytes at offset of an open file into out; false when they are not all there.
bool ReadBytesAt(int fd, std::int64_t offset, std::int64_t length, QByteArray& out);

class BatchBytes
{
public:
    // The folder of the journal database at journalPath.
    explicit BatchBytes(const QString& journalPath);
    ~BatchBytes();
    BatchBytes(const BatchBytes&) = delete;
    BatchBytes& operator=(const BatchBytes&) = delete;

    // Appends the pieces, one after the other, to the batch's file in one write; returns where
    // they begin, or -1 (nothing appended).
    std::int64_t Append(std::int64_t batch, const std::vector<const QByteArray*>& pieces);
    // Reads length bytes at offset from the batch's file; false when they are not all there.
    bool Read(std::int64_t batch, std::int64_t offset, std::int64_t length, QByteArray& out) const;
    // The batch's file goes (dropped batches; a new batch whose id an earlier journal used).
    void Remove(std::int64_t batch);
    void RemoveAll();
    QString folder() const { return m_folder; }
    QString fileOf(std::int64_t batch) const;

private:
    bool openFor(std::int64_t batch);
    void close();

    QString m_folder;
    // The file being appended to and its length; one batch at a time is recorded.
    int m_fd = -1;
    std::int64_t m_batch = 0;
    std::int64_t m_end = 0;
    // The file last read, for the reads of one batch's entries.
    mutable int m_readFd = -1;
    mutable std::int64_t m_readBatch = 0;
};

} // namespace journal
