#pragma once

#include "tags/mpeg/mpeg_header.h"

#include <cstdint>
#include <string>

// The facts of one analysed MPEG audio stream. Most are display texts because the windows show
// them as they are; the numbers at the end serve calculations (play time, audio range).
struct MpegStreamFacts
{
    std::int64_t Size = 0; // bytes handed to the analysis
    bool IsVBR = false;    // the stream carries a Xing or VBRI header
    std::string FormatName;
    std::string Version; // "MPEG-1", "MPEG-2" or "MPEG-2.5"
    std::string Layer;   // "Layer I", "Layer II", "Layer III" or "Unknown"
    int Bitrate = 0;     // kbit/s
    int SampleRate = 0;  // Hz
    std::string Length;  // "mm:ss"
    std::string Frames;  // frame count in decimal
    std::string Mode;
    std::string Emphasis;
    std::string Padding; // "Yes" or "No", and the three below likewise
    std::string Private;
    std::string Copyrighted;
    std::string Original;
    int ModeExtension = 0;

    std::uint64_t FrameCount = 0; // 0 when no frame was found
    std::int64_t DurationMs = 0;
    std::int64_t FirstFrameOffset = -1; // offset of the first frame header, -1 when none
    std::int64_t AudioEnd = -1;         // offset just behind the analysed bytes
    std::string VbrHeaderKind;          // "Xing", "Info", "VBRI" or empty

    // The texts and flags taken straight from a frame header.
    void takeHeaderFields(const MpegHeader& header);
    // Frames, FrameCount, DurationMs and Length from a frame count and a duration.
    void setCountAndDuration(std::uint64_t frameCount, std::int64_t durationMs);
};

// "mm:ss" with at least two digits each; minutes past 99 are written in full.
std::string mpegLengthText(std::int64_t seconds);
