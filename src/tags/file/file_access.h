#pragma once

#include "tags/toolkit/bytes.h"
#include "tags/toolkit/status.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// Small RAII wrapper over a read-only stdio file with bounds-aware positional reads.
class FileReader
{
public:
    explicit FileReader(const std::string& path);
    bool isOpen() const { return m_file != nullptr; }
    const std::string& error() const { return m_error; }
    std::int64_t size() const { return m_size; }
    // Up to length bytes from offset; fewer at the end of the file, none past it.
    ByteVector read(std::int64_t offset, std::size_t length);
    std::FILE* handle() const { return m_file.get(); }

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> m_file;
    std::int64_t m_size = -1;
    std::string m_error;
};

bool fileExists(const std::string& path);
std::int64_t fileSize(const std::string& path);
// The text of errno for messages.
std::string systemErrorText();

// Writes bytes over the file starting at offset without changing anything else.
Status writeInPlace(const std::string& path, std::int64_t offset, ByteView bytes);
// Appends bytes at the end of the file.
Status appendToFile(const std::string& path, ByteView bytes);
// Creates (or empties) the file and writes the bytes.
Status writeWholeFile(const std::string& path, ByteView bytes);

// Linux has no read-only attribute: a file counts as read-only when its owner may not write it.
bool isReadOnly(const std::string& path);
// Gives the owner write permission; previousMode receives the permission bits to restore.
bool clearReadOnly(const std::string& path, unsigned& previousMode);
bool restoreMode(const std::string& path, unsigned mode);
