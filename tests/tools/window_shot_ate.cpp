// Sample windows of the advanced tag editor for window_shot: the editor on the second file of
// a series with its first page filled, and the Lyrics3 tag editor.
#include "base/settings/reg_object.h"
#include "base/ui/components/labelled_field.h"
#include "explorer/explorer_fixtures.h"
#include "explorer/explorer_window_fakes.h"
#include "explorer/ui/ate/frm_ate.h"
#include "explorer/ui/ate/frm_lyrics3_editor.h"
#include "tags/mp3/mp3_object.h"
#include "window_shot.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

using namespace explorerfixtures;

// Makes the pictures' windows for the advanced tag editor and the Lyrics3 editor from MP3 files
// written into a temporary folder. The advanced editor takes the three tagged files of series(),
// which also draws the cover and sets the cache folder, so series() has to run before that editor
// is built. The Lyrics3 editor writes one file of its own. Both share the settings and services of
// sample().
struct AteSample
{
    // Must stay the first member, since the settings file's path is taken from it during
    // construction.
    QTemporaryDir dir;
    TRegObject settings{dir.path() + "/shot.ini"};
    FakeServices services;

    // A subfolder for the music alone; the cover, the cache and the settings lie beside it.
    QString folder() const { return dir.path() + "/music/"; }
};

// Created on first use and never deleted, so the editors can refer to its settings and services
// for as long as they exist.
AteSample& sample()
{
    static AteSample* s = new AteSample;
    return *s;
}

// Paints a 240 by 240 picture, saves it and returns its path, because SetPicture() in series() is
// given a file name and not the image.
QString cover()
{
    QImage image(240, 240, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient dusk(0, 0, 0, 240);
    dusk.setColorAt(0, QColor(40, 30, 80));
    dusk.setColorAt(1, QColor(230, 120, 90));
    p.fillRect(image.rect(), dusk);
    p.setBrush(QColor(255, 225, 170));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(120, 150), 46, 46);
    // Painting has to end before the image is saved.
    p.end();
    const QString file = sample().dir.path() + "/cover.png";
    // The ending .png selects the format, which matches the "png" given to SetPicture().
    image.save(file);
    return file;
}

// Writes the files again on each call and returns their paths in track order.
QStringList series()
{
    AteSample& s = sample();
    s.settings.SetCacheDir(s.dir.path() + "/cache/");
    const QString picture = cover();
    const char* const titles[] = {"Lanterns", "Paper Boats", "The Long Field"};
    QStringList files;
    // The names become "1 Lanterns.mp3" and so on. The bound 3 must match the number of titles,
    // and the function passed on holds i and picture by reference, so it may run only during its
    // own pass.
    for (int i = 0; i < 3; ++i)
        files.append(MakeFile(
            s.folder(), QString("%1 %2.mp3").arg(i + 1).arg(titles[i]), WithID3v2 | WithID3v1,
            [&](TMP3Object& m) {
                m.SetFrameText("TPE1", "Ada Lindqvist");
                m.SetFrameText("TPE2", "The Harbour Strings");
                m.SetFrameText("TPE3", "Jonas Berg");
                m.SetFrameText("TSOP", "Lindqvist, Ada");
                m.SetFrameText("WOAR", "https://ada.example.org/");
                m.SetFrameText("TIT1", "Song");
                m.SetFrameText("TIT2", titles[i]);
                m.SetFrameText("TIT3", "Acoustic version");
                m.SetFrameText("TEXT", "Ada Lindqvist");
                m.SetFrameText("TCOM", "Ada Lindqvist");
                m.SetFrameText("TCOP", "2021 Harbour Records");
                m.SetFrameText("TPUB", "Harbour Records");
                m.SetFrameText("WPUB", "https://harbour.example.org/");
                m.SetFrameText("TALB", "Lanterns");
                m.SetOriginalYear("2019");
                m.SetRecordingYear("2021");
                m.SetTrackNo(i + 1);
                // The total is 9 although three files exist, so the tracks read as 1 to 3 of 9.
                m.SetTrackOf(9);
                m.SetGenre("Folk", "");
                // The count comes first to make the entries that the indexes 0 and 1 then fill;
                // lyrics and pictures below follow the same order.
                m.SetUserTextCount(2);
                m.SetUserText(0, "CATALOGNUMBER", "HR-0217");
                m.SetUserText(1, "MOOD", "calm");
                m.SetLyricsCount(1);
                m.SetLyrics(0, "eng", "Paper lanterns on the water\nlight the way back home", "");
                m.SetPictureCount(1);
                // Picture type 3 is the front cover in ID3v2.
                m.SetPicture(0, "front", picture.toStdString(), "png", 3);
                // The ID3v1 tag has fields of its own, set apart from the ID3v2 frames above.
                m.SetV1Title(titles[i]);
                m.SetV1Artist("Ada Lindqvist");
            }));
    return files;
}

// Leaves the editor in the middle of its work: one field locked, one step taken, one value
// changed.
std::unique_ptr<QWidget> advancedTagEditor()
{
    AteSample& s = sample();
    const QStringList files = series();
    auto editor = std::make_unique<TfrmATE>(s.services, s.settings);
    for (const QString& file : files)
        editor->AddFile(file);
    // Comes after the last AddFile(), so that editing begins with the whole series.
    editor->BeginEditing();
    // The album locked for the series, the second file shown with an edited subtitle.
    editor->Field(AteField::Album)->SetLocked(true);
    // Moves from the first file to the second; the subtitle must be set after this step to belong
    // to the second.
    editor->btnNextClick();
    editor->Field(AteField::Subtitle)->SetText("Live at the harbour");
    // Emitted by hand so that whatever listens to the field learns of the new text, as it would
    // after typing.
    emit editor->Field(AteField::Subtitle)->changed();
    editor->resize(1180, 820);
    return editor;
}

// Needs neither series() nor the cover, so it can be made alone or in either order with the other
// window.
std::unique_ptr<QWidget> lyrics3Editor()
{
    AteSample& s = sample();
    const QString file =
        MakeFile(s.folder(), "lyrics.mp3", WithID3v1 | WithLyrics3, [](TMP3Object& m) {
            m.SetLyrics3Title("Lanterns");
            m.SetLyrics3Artist("Ada Lindqvist");
            m.SetLyrics3Album("Lanterns");
            m.SetLyrics3Author("Ada Lindqvist");
            // The time stamp and the words are passed apart; the information line below has no
            // time.
            m.Lyrics3().AddLyricLine("[00:12]", "Paper lanterns on the water");
            m.Lyrics3().AddLyricLine("[00:18]", "light the way back home");
            m.Lyrics3().AddInfoLine("Words and music by Ada Lindqvist");
        });
    auto editor = std::make_unique<TfrmLyrics3Editor>(s.services, s.settings, QStringList{file});
    editor->resize(640, 560);
    return editor;
}

} // namespace

std::vector<Shot> AteShots()
{
    // Each entry pairs a name and a picture file with a function that builds its window when
    // called.
    return {{"advanced-tag-editor", "advanced-tag-editor.png", advancedTagEditor},
            {"lyrics3-editor", "lyrics3-editor.png", lyrics3Editor}};
}
