/*
 * Turns frame header values and computed totals into the display texts and numbers of one stream's
 * facts. Header fields and totals come in through separate calls, and neither call overwrites what
 * the other sets.
 */
#include "tags/mpeg/mpeg_stream_facts.h"

namespace {

std::string yesNo(bool flag)
{
    return flag ? "Yes" : "No";
}

std::string twoDigits(std::int64_t n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

} // namespace

void MpegStreamFacts::takeHeaderFields(const MpegHeader& header)
{
    Version = header.versionText();
    Layer = header.layerText();
    Bitrate = header.bitrateKbps();
    SampleRate = header.sampleRate();
    Mode = header.modeText();
    Emphasis = header.emphasisText();
    Padding = yesNo(header.padding());
    Private = yesNo(header.privateBit());
    Copyrighted = yesNo(header.copyrighted());
    Original = yesNo(header.original());
    ModeExtension = header.modeExtension();
}

void MpegStreamFacts::setCountAndDuration(std::uint64_t frameCount, std::int64_t durationMs)
{
    FrameCount = frameCount;
    Frames = std::to_string(frameCount);
    DurationMs = durationMs;
    // Rounds to the nearest second: 1499 ms becomes "00:01", 1500 ms becomes "00:02".
    Length = mpegLengthText((durationMs + 500) / 1000);
}

std::string mpegLengthText(std::int64_t seconds)
{
    if (seconds < 0)
        seconds = 0;
    // 3725 seconds split into 62 and 5, giving "62:05".
    return twoDigits(seconds / 60) + ":" + twoDigits(seconds % 60);
}
