#pragma once

#include "tags/mpeg/cbr_object.h"
#include "tags/mpeg/mpeg_stream_facts.h"
#include "tags/mpeg/vbr_object.h"
#include "tags/toolkit/byte_source.h"
#include "tags/toolkit/bytes.h"

#include <cstdint>
#include <cstdio>
#include <string>

// The MPEG audio stream of one file: finds the first frame in the audio range, reads its
// Xing/"Info"/VBRI header if any, and keeps the stream facts. Reads only the given range,
// through a fixed-size buffer, and never changes the data.
class TMPEGObject
{
public:
    // Analyses size bytes of source from start on. Returns the offset of the first frame header,
    // or -1 when the range holds no frame (the facts then are those of an empty stream).
    std::int64_t Analyse(ByteSource& source, std::int64_t start, std::int64_t size);
    // The same on an open file (its position afterwards is unspecified).
    std::int64_t Analyse(std::FILE* file, std::int64_t start, std::int64_t size);
    // The same on bytes in memory, all of which count as audio.
    std::int64_t Analyse(ByteView bytes);

    // Copies the facts (not the analysers) into target.
    void CopyTo(TMPEGObject& target) const { target.m_facts = m_facts; }

    const MpegStreamFacts& Facts() const { return m_facts; }
    std::int64_t Size() const { return m_facts.Size; }
    bool IsVBR() const { return m_facts.IsVBR; }
    const std::string& FormatName() const { return m_facts.FormatName; }
    const std::string& Version() const { return m_facts.Version; }
    const std::string& Layer() const { return m_facts.Layer; }
    int Bitrate() const { return m_facts.Bitrate; }
    int SampleRate() const { return m_facts.SampleRate; }
    const std::string& Length() const { return m_facts.Length; }
    const std::string& Frames() const { return m_facts.Frames; }
    const std::string& Mode() const { return m_facts.Mode; }
    const std::string& Emphasis() const { return m_facts.Emphasis; }
    const std::string& Padding() const { return m_facts.Padding; }
    const std::string& Private() const { return m_facts.Private; }
    const std::string& Copyrighted() const { return m_facts.Copyrighted; }
    const std::string& Original() const { return m_facts.Original; }
    int ModeExtension() const { return m_facts.ModeExtension; }
    std::uint64_t FrameCount() const { return m_facts.FrameCount; }
    std::int64_t DurationMs() const { return m_facts.DurationMs; }
    std::int64_t FirstFrameOffset() const { return m_facts.FirstFrameOffset; }
    std::int64_t AudioEnd() const { return m_facts.AudioEnd; }

private:
    TCBRObject m_cbr;
    TVBRObject m_vbr;
    MpegStreamFacts m_facts;
};
