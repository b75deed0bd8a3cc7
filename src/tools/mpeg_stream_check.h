#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// One thing wrong with a file's MPEG frame chain, at its byte offset.
struct MpegCheckProblem {
    enum class Kind {
        NoFrames,       // no MPEG frame at all
        Junk,           // bytes between frames that are no frame; the chain goes on behind them
        ChainBreak,     // no frame follows: the rest of the audio is no MPEG data
        TruncatedFrame, // the last frame runs past the end of the audio
        TagInStream,    // an ID3v2 or ID3v1 tag between frames
        FrameCount,     // the Xing/Info/VBRI frame count disagrees with the walk
    };
    Kind kind;
    std::int64_t offset = 0;
    std::int64_t length = 0; // bytes concerned (junk, the tag, what the cut frame has)
    QString text;            // one sentence for the user
};

// What walking one file's frame chain found.
struct MpegCheckResult {
    QString file;
    // False when the file could not be read at all; error says why.
    bool readable = true;
    QString error;
    std::int64_t size = 0;
    std::int64_t audioStart = 0; // behind a leading ID3v2 tag
    std::int64_t audioEnd = 0;   // before trailing APEv2, Lyrics3 and ID3v1 tags
    int frames = 0;              // frames walked, the VBR header frame included
    QString version;             // of the first frame: "MPEG-1", "MPEG-2", "MPEG-2.5"
    QString layer;               // "Layer I", "Layer II", "Layer III"
    QString vbrKind;             // "Xing", "Info", "VBRI" or empty
    std::optional<std::uint32_t> vbrFrames;
    std::vector<MpegCheckProblem> problems;

    bool ok() const { return readable && problems.empty(); }
    // The report's status and information texts: "Ok" and "&nbsp;", or the first problem's
    // status with "Offset %d of %d" and one line per problem (HTML).
    QString Status() const;
    QString InformationHtml() const;
};

// Walks the frame chain of one file from header to header, each frame read with the tables of
// its own version and layer, between the tags at its start and its end. Never changes the file.
MpegCheckResult CheckMpegStream(const QString& file);
