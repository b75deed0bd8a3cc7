/*
 * Builds display strings for a loaded MP3 out of values already held by m_id3v2, m_mpeg and
 * m_options; nothing here reads a file or changes the object. Several captioned texts wrap a bare
 * value method, as BitrateText does with BitrateValue, so a change to the bare value shows up in
 * both. The constructor creates m_id3v2, and Reset and ClearID3v2 replace it with a new object,
 * which is why it is used here without a null check.
 */
#include "tags/mp3/mp3_object.h"

#include <cmath>
#include <cstdio>

namespace {

// An empty flag counts as not set and reads "No"; other text passes through unchanged, so the
// wording for a set flag comes from m_mpeg.
std::string yesNo(const std::string& flag)
{
    return flag.empty() ? "No" : flag;
}

} // namespace

std::string TMP3Object::ID3v2VersionText() const
{
    return "ID3v2 version: " + m_id3v2->VersionText();
}

std::string TMP3Object::ID3v2TagSizeText() const
{
    return m_id3v2->TagSizeText();
}

std::string TMP3Object::FileSizeText() const
{
    // One decimal place of kB below 1,000,000 bytes, of MB above.
    const std::int64_t size = m_mpeg.Size();
    // The switch is at a decimal million while the units are binary: 999,999 bytes gives "976.6
    // kB" and 1,000,000 bytes gives "1.0 MB".
    const bool megabytes = size >= 1000000;
    const double unit = megabytes ? 1048576.0 : 1024.0;
    // Rounding to whole tenths before splitting lets a carry reach the integer part: 2047 bytes is
    // 1.999 kB, becomes 20 tenths and prints as 2.0.
    const long long tenths = std::llround(static_cast<double>(size) / unit * 10.0);
    char text[128];
    std::snprintf(text, sizeof text, "Filesize: %lld%s%lld %s (%lld bytes)", tenths / 10,
                  m_options.DecimalSeparator.c_str(), tenths % 10, megabytes ? "MB" : "kB",
                  static_cast<long long>(size));
    return text;
}

std::string TMP3Object::FileSizeMBText() const
{
    char number[64];
    // Four significant digits, not four decimals: 5,000,000 bytes gives 4.768. Trailing zeros are
    // dropped, so 4,194,304 bytes gives plain "4".
    std::snprintf(number, sizeof number, "%.4g", static_cast<double>(m_mpeg.Size()) / 1048576.0);
    std::string text = number;
    // A whole number has no dot, and then there is nothing to replace.
    if (auto dot = text.find('.'); dot != std::string::npos)
        text.replace(dot, 1, m_options.DecimalSeparator);
    return text + " MB";
}

std::string TMP3Object::EncodingShort() const
{
    return IsVBR() ? "VBR" : "CBR";
}

std::string TMP3Object::EncodingText() const
{
    return IsVBR() ? "Encoding type: Variable bitrate" : "Encoding type: Constant bitrate";
}

std::string TMP3Object::BitrateValue() const
{
    return std::to_string(m_mpeg.Bitrate());
}

std::string TMP3Object::BitrateText() const
{
    return "Bitrate: " + BitrateValue() + " kBps";
}

std::string TMP3Object::FrequencyValue() const
{
    return std::to_string(m_mpeg.SampleRate());
}

std::string TMP3Object::FrequencyText() const
{
    return "Frequency: " + FrequencyValue() + " Hz";
}

std::string TMP3Object::LengthValue() const
{
    return m_mpeg.Length();
}

std::string TMP3Object::LengthMinutes() const
{
    const std::string& length = m_mpeg.Length();
    // "3:45" gives "3". Without a colon find returns npos, and substr then yields the whole text.
    return length.substr(0, length.find(':'));
}

std::string TMP3Object::LengthSeconds() const
{
    const std::string& length = m_mpeg.Length();
    auto colon = length.find(':');
    // "3:45" gives "45". The npos test is needed because npos + 1 wraps to 0, which would return
    // the whole text as seconds.
    return colon == std::string::npos ? std::string() : length.substr(colon + 1);
}

std::string TMP3Object::LengthText() const
{
    return "Song length: " + LengthValue();
}

std::string TMP3Object::FramesText() const
{
    return "Total frames: " + m_mpeg.Frames();
}

std::string TMP3Object::PrivateText() const
{
    return "Private: " + yesNo(m_mpeg.Private());
}

std::string TMP3Object::PaddingText() const
{
    return "Padding: " + yesNo(m_mpeg.Padding());
}

std::string TMP3Object::CopyrightedText() const
{
    return "Copyrighted: " + yesNo(m_mpeg.Copyrighted());
}

std::string TMP3Object::OriginalText() const
{
    return "Original: " + yesNo(m_mpeg.Original());
}

std::string TMP3Object::ModeText() const
{
    return "MPEG Mode: " + m_mpeg.Mode();
}

std::string TMP3Object::FormatText() const
{
    return "MPEG Format: Unknown";
}

std::string TMP3Object::TypeText() const
{
    return "MPEG Type: " + m_mpeg.Version();
}

std::string TMP3Object::LayerText() const
{
    return "MPEG Layer: " + m_mpeg.Layer();
}

std::string TMP3Object::EmphasisText() const
{
    return "MPEG Emphasis: " + m_mpeg.Emphasis();
}
