#pragma once

#include "tags/id3v2/id3v2_extended_header.h"
#include "tags/id3v2/id3v2_frame.h"
#include "tags/id3v2/id3v2_frame_factory.h"
#include "tags/id3v2/id3v2_header.h"
#include "tags/id3v2/id3v2_read_error.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum class TID32WriteVersion : std::uint8_t { Version3 = 3, Version4 = 4 };

// The bytes of a rendered tag, or why it could not be rendered.
struct TID32RenderResult
{
    bool Ok = true;
    ByteVector Bytes;
    std::string Error;
};

// The ID3v2 tag at the start of an audio file: reads versions 2, 3 and 4 into one frame object
// per frame, collects the texts of what could not be read, and renders the tag as version 3 or
// version 4. Placing the rendered bytes into a file is the caller's job.
class TID32Object
{
public:
    using FrameList = std::vector<std::unique_ptr<TID32Frame>>;

    TID32Object();
    ~TID32Object();
    TID32Object(const TID32Object&) = delete;
    TID32Object& operator=(const TID32Object&) = delete;

    // Whether the bytes start with "ID3".
    static bool Detect(ByteView start);
    // The tag length on disk (header, body, footer) of the bytes at the start of a file, or -1
    // when they do not start with an ID3v2 header.
    static std::int64_t SizeOnDisk(ByteView start);
    // The same for a file; -1 also when it cannot be read.
    static std::int64_t SizeOnDisk(const std::string& fileName);
    static bool IsKnownID(std::string_view id);

    // Reads the tag at the start of data, which holds the file's first bytes (the whole tag
    // when the file has it). Returns IsPresent(); the file name goes into the error texts.
    bool Read(ByteView data, const std::string& fileName);
    // Reads the tag from the start of a file, never more bytes than the file has.
    bool ReadFile(const std::string& fileName);
    // Reads only the header: DeclaredSize and the version; no frames.
    bool ReadHeaderOnly(ByteView start);
    // Removes every frame; not present; DeclaredSize -1.
    void Clear();

    bool IsPresent() const { return m_present; }
    void SetPresent(bool present) { m_present = present; }
    int ReadVersion() const { return m_readVersion; }
    int ReadRevision() const { return m_readRevision; }
    // "2." + major + "." + revision of the tag last read.
    std::string VersionText() const;
    // The header's size + 10, in decimal.
    std::string TagSizeText() const;
    std::int64_t DeclaredSize() const { return m_declaredSize; }
    const TID32Header& Header() const { return m_header; }
    const TID32ExtendedHeader& ExtHeader() const { return m_extHeader; }
    TID32ReadError LastError() const { return m_lastError; }
    const std::vector<std::string>& DecodeErrors() const { return m_decodeErrors; }
    bool HasDecodeErrors() const { return !m_decodeErrors.empty(); }

    // Every frame in the order read or added, absent ones included.
    const FrameList& Frames() const { return m_frames; }
    // The first frame with the id, or null.
    TID32Frame* FindFrame(std::string_view id) const;
    // The first frame with the id when it is of kind T, else null.
    template <class T> T* Find(std::string_view id) const
    {
        return dynamic_cast<T*>(FindFrame(id));
    }
    // Every frame of kind T with the id, in order.
    template <class T> std::vector<T*> FramesOf(std::string_view id) const
    {
        std::vector<T*> out;
        for (const auto& f : m_frames)
            if (f->ID() == id)
                if (auto* t = dynamic_cast<T*>(f.get()))
                    out.push_back(t);
        return out;
    }
    // The frame of a single kind with the id: the existing one when it is of kind T, else a new
    // absent one that takes its place.
    template <class T> T& Single(std::string_view id)
    {
        if (auto* existing = Find<T>(id))
            return *existing;
        return static_cast<T&>(AddFrame(create<T>(id)));
    }
    // A new, absent frame appended to the list of a list kind.
    template <class T> T& Append(std::string_view id)
    {
        return static_cast<T&>(AddFrame(create<T>(id)));
    }
    // Adds a frame: for single kinds it takes the place of the frame with the same id.
    TID32Frame& AddFrame(std::unique_ptr<TID32Frame> frame);
    // Removes every frame with the id.
    void RemoveFrames(std::string_view id);
    // Removes this one frame; nothing when the tag does not hold it.
    void RemoveFrame(const TID32Frame* frame);

    void ClearTXXX() { RemoveFrames("TXXX"); }
    void ClearUSLT() { RemoveFrames("USLT"); }
    void ClearPOPM() { RemoveFrames("POPM"); }
    void ClearCOMM() { RemoveFrames("COMM"); }
    void ClearCOMR() { RemoveFrames("COMR"); }
    void ClearWXXX() { RemoveFrames("WXXX"); }
    void ClearAPIC() { RemoveFrames("APIC"); }
    void ClearUSER() { RemoveFrames("USER"); }

    // The tag as bytes: header and every writable frame in the fixed order, frames of ids
    // outside that order after them, then padding zero bytes. A tag without any frame renders
    // as nothing at all.
    TID32RenderResult Render(TID32WriteVersion version, std::size_t padding = 0) const;

private:
    template <class T> std::unique_ptr<TID32Frame> create(std::string_view id)
    {
        auto frame = id3v2factory::CreateFrame(id);
        if (dynamic_cast<T*>(frame.get()))
            return frame;
        return std::make_unique<T>(std::string(id));
    }
    void fail(TID32ReadError error, const std::string& fileName);
    void parseFrames(ByteView body, const std::string& fileName);
    void addReadFrame(TID32FrameHeader header, ByteView body);

    bool m_present = false;
    int m_readVersion = 0;
    int m_readRevision = 0;
    std::int64_t m_declaredSize = -1;
    TID32Header m_header;
    TID32ExtendedHeader m_extHeader;
    TID32ReadError m_lastError = TID32ReadError::None;
    std::vector<std::string> m_decodeErrors;
    FrameList m_frames;
};
