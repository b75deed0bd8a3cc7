/*
 * Fills the stream facts from the first frame header, with an exact frame count where one is given
 * and an estimate from the byte count otherwise.
 */
#include "tags/mpeg/cbr_object.h"

void TCBRObject::Analyse(const MpegHeader* header, std::int64_t audioBytes,
                         std::uint32_t exactFrames)
{
    m_facts = {};
    // A negative size would become a huge count in the unsigned division below.
    m_audioBytes = audioBytes < 0 ? 0 : audioBytes;

    if (!header) {
        // The facts of a stream without any frame, as the windows have always shown them.
        m_facts.Version = "MPEG-2";
        m_facts.Layer = "Unknown";
        m_facts.SampleRate = 22050;
        m_facts.Mode = "Stereo";
        m_facts.Emphasis = "None";
        m_facts.Padding = m_facts.Private = m_facts.Copyrighted = m_facts.Original = "No";
        m_facts.Frames = "1";
        m_facts.Length = "00:00";
        return;
    }

    m_facts.takeHeaderFields(*header);
    if (exactFrames > 0) {
        // Widened before multiplying: 1000 frames of 1152 samples at 44100 Hz give 26122 ms.
        const std::int64_t samples =
            static_cast<std::int64_t>(exactFrames) * header->samplesPerFrame();
        m_facts.setCountAndDuration(exactFrames, samples * 1000 / header->sampleRate());
        return;
    }
    // kbit/s are bits per millisecond.
    const std::uint64_t frames = static_cast<std::uint64_t>(m_audioBytes) /
                                 static_cast<std::uint64_t>(header->frameLength());
    // At 128 kbit/s, 1000000 bytes last 62500 ms.
    m_facts.setCountAndDuration(frames, m_audioBytes * 8 / header->bitrateKbps());
}
