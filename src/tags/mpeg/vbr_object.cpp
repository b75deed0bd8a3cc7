/*
 * Builds the facts of a stream from its first frame header and its parsed frame-count header. Each
 * call starts from empty facts, and fields not set here, such as Size and AudioEnd, keep their
 * defaults.
 */
#include "tags/mpeg/vbr_object.h"

void TVBRObject::Analyse(const MpegHeader& header, const VbrHeader& vbr, std::int64_t audioBytes)
{
    m_facts = {};
    m_isMpeg1 = header.version() == MpegVersion::Mpeg1;
    m_headerFrames = vbr.frames();
    m_headerBytes = vbr.bytes();
    if (audioBytes < 0)
        audioBytes = 0;

    m_facts.takeHeaderFields(header);
    m_facts.IsVBR = true;
    m_facts.VbrHeaderKind = vbr.kindText();

    if (m_headerFrames == 0) {
        // Without a frame count the first frame's bitrate is the only measure there is.
        const std::uint64_t frames = static_cast<std::uint64_t>(audioBytes) /
                                     static_cast<std::uint64_t>(header.frameLength());
        // Bits over kbit/s give milliseconds: 160000 bytes at 128 kbit/s last 10000 ms.
        m_facts.setCountAndDuration(frames, audioBytes * 8 / header.bitrateKbps());
        return;
    }

    const std::int64_t samples =
        static_cast<std::int64_t>(m_headerFrames) * header.samplesPerFrame();
    // 1000 frames of 1152 samples at 44100 Hz last 26122 ms.
    const std::int64_t durationMs = samples * 1000 / header.sampleRate();
    m_facts.setCountAndDuration(m_headerFrames, durationMs);
    // The average replaces the first frame's bitrate that takeHeaderFields stored.
    const std::int64_t bytes = m_headerBytes > 0 ? m_headerBytes : audioBytes;
    // Bytes x 8 over milliseconds gives kbit/s.
    m_facts.Bitrate = durationMs > 0 ? static_cast<int>(bytes * 8 / durationMs) : 0;
}
