// Sample windows of the batch tools for window_shot: the MPEG checker's report over a few
// files, clean and damaged.
#include "explorer/explorer_window_fakes.h"
#include "tags/file/file_access.h"
#include "tools/ui/frm_mpeg_checker.h"
#include "window_shot.h"


namespace {

struct BatchSample
{
    QString folder = SampleMusicFolder();
    FakeServices services;
};

BatchSample& batchSample()
{
    static BatchSample* s = new BatchSample;
    return *s;
}

// A chain of frames of one stream: version bits (3 MPEG-1, 2 MPEG-2), bit-rate index, length.
ByteVector chain(std::uint8_t version, std::uint8_t bitrate, int length, int count)
{
    ByteVector out;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t header[4] = {0xFF, std::uint8_t(0xE0 | (version << 3) | 0x03),
                                        std::uint8_t(bitrate << 4), 0x44};
        out.insert(out.end(), header, header + 4);
        out.resize(out.size() + std::size_t(length - 4), 0x55);
    }
    return out;
}

std::unique_ptr<QWidget> mpegChecker()
{
    BatchSample& s = batchSample();
    const ByteVector mpeg1 = chain(3, 9, 417, 40);           // 128 kbit/s, 44100 Hz
    const ByteVector mpeg2 = chain(2, 8, 208, 40);           // 64 kbit/s, 22050 Hz
    ByteVector junk = mpeg1;
    junk.insert(junk.begin() + 417 * 12, 57, 'x');
    const ByteVector cut(mpeg1.begin(), mpeg1.end() - 150);
    const std::pair<const char*, const ByteVector*> files[] = {
        {"01 - Open Water.mp3", &mpeg1},
        {"02 - Harbour Lights (22 kHz).mp3", &mpeg2},
        {"03 - Tidal <Live & Loud>.mp3", &junk},
        {"04 - Half a Download.mp3", &cut},
    };
    auto window = std::make_unique<TfrmMPEGChecker>(s.services);
    for (const auto& [name, bytes] : files) {
        const QString path = s.folder + "/" + name;
        writeWholeFile(path.toStdString(), *bytes);
        window->AddFile(path);
    }
    window->btnStartClick();
    window->resize(760, 360);
    return window;
}

} // namespace

std::vector<Shot> BatchToolShots()
{
    return {{"mpeg-checker", "mpeg-checker.png", mpegChecker}};
}
