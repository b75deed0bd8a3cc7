// Sample window of the text-encoding fix for window_shot: the preview over a few files whose
// old tags were written in Cyrillic, Central European and Greek code pages.
#include "explorer/explorer_window_fakes.h"
#include "tags/file/file_access.h"
#include "tools/encoding/code_page.h"
#include "tools/ui/frm_fix_encoding.h"
#include "window_shot.h"


namespace {

const QString& sampleFolder()
{
    static const QString folder = SampleMusicFolder();
    return folder;
}

FakeServices& sampleServices()
{
    static FakeServices* services = new FakeServices;
    return *services;
}

// A short MPEG-1 Layer III stream (128 kbit/s, 44100 Hz) of silence-like frames.
ByteVector audio()
{
    ByteVector out;
    for (int i = 0; i < 20; ++i) {
        const std::uint8_t header[4] = {0xFF, 0xFB, 0x90, 0x44};
        out.insert(out.end(), header, header + 4);
        out.resize(out.size() + 413, 0x55);
    }
    return out;
}

// An ID3v1 tag whose title, artist and album hold the texts in the code page.
ByteVector id3v1(const char* title, const char* artist, const char* album, CodePage page)
{
    ByteVector tag{'T', 'A', 'G'};
    for (const char* text : {title, artist, album}) {
        QByteArray bytes = EncodeText(QString::fromUtf8(text), page).value_or(QByteArray());
        bytes = bytes.left(30);
        bytes.resize(30, '\0');
        tag.insert(tag.end(), bytes.begin(), bytes.end());
    }
    const char tail[] = "1987";
    tag.insert(tag.end(), tail, tail + 4);
    tag.resize(127, 0);
    tag.push_back(255);
    return tag;
}

std::unique_ptr<QWidget> fixEncoding()
{
    struct Sample
    {
        const char* file;
        const char* title;
        const char* artist;
        const char* album;
        CodePage page;
    };
    const Sample samples[] = {
        {"01 - Gruppa krovi.mp3", "Группа крови", "Кино", "Группа крови", CodePage::Windows1251},
        {"02 - Zvezda.mp3", "Звезда по имени Солнце", "Кино", "Звезда", CodePage::Koi8R},
        {"03 - Slavonic Dance.mp3", "Slovanský tanec č. 8", "Antonín Dvořák", "Tance",
         CodePage::Windows1250},
        {"04 - Zorba.mp3", "Ο χορός του Ζορμπά", "Μίκης Θεοδωράκης", "Ζορμπάς",
         CodePage::Windows1253},
        {"05 - Malgoska.mp3", "Małgośka", "Maryla Rodowicz", "Żółta jesień", CodePage::Windows1250},
        {"06 - Already fine.mp3", "Open Water", "The Harbour Band", "Tides", CodePage::Latin1},
    };
    auto window = std::make_unique<TfrmFixEncoding>(sampleServices(), TagWriteOptions{});
    for (const Sample& s : samples) {
        const QString path = sampleFolder() + "/" + s.file;
        ByteVector bytes = audio();
        const ByteVector tag = id3v1(s.title, s.artist, s.album, s.page);
        bytes.insert(bytes.end(), tag.begin(), tag.end());
        writeWholeFile(path.toStdString(), bytes);
        window->AddFile(path);
    }
    window->btnPreviewClick();
    window->resize(820, 640);
    return window;
}

} // namespace

std::vector<Shot> EncodingShots()
{
    return {{"fix-encoding", "fix-encoding.png", fixEncoding}};
}
