#pragma once

#include "tags/toolkit/byte_source.h"

#include <cstdio>
#include <string>

// A ByteSource over a std::FILE*. Either borrows an open stream (the caller keeps ownership) or
// opens a path for reading and closes it on destruction.
class FileByteSource : public ByteSource
{
public:
    explicit FileByteSource(std::FILE* file) : m_file(file) {}
    explicit FileByteSource(const std::string& path);
    ~FileByteSource() override;
    FileByteSource(const FileByteSource&) = delete;
    FileByteSource& operator=(const FileByteSource&) = delete;

    bool isOpen() const { return m_file != nullptr; }
    std::size_t readAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) override;
    std::uint64_t size() override;

private:
    std::FILE* m_file = nullptr;
    bool m_owned = false;
};
