// Sample windows of the tag editors for window_shot: a file list with the quick tag editor open
// on a tagged file with a cover, the simple tag editor on prepared tags, and the word and
// character converter.
#include "base/settings/reg_object.h"
#include "base/ui/components/labelled_combo_box.h"
#include "base/ui/components/labelled_field.h"
#include "explorer/explorer_fixtures.h"
#include "explorer/explorer_window_fakes.h"
#include "explorer/ui/frm_mp3_explorer.h"
#include "explorer/ui/frm_simple_tag_edit.h"
#include "explorer/ui/mp3_list_view.h"
#include "tags/mp3/mp3_object.h"
#include "tools/ui/frm_word_replacer.h"
#include "window_shot.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

namespace {

using namespace explorerfixtures;

// What the sample windows use lives as long as the program: the tool photographs and ends.
struct Sample
{
    // Comes before settings, whose file path is built from this folder during construction.
    QTemporaryDir dir;
    TRegObject settings{dir.path() + "/shot.ini"};
    FakeServices services;

    // Keeps the music apart from the settings, the cover and the temporary files that lie in the
    // folder itself.
    QString folder() const { return dir.path() + "/music/"; }
};

// Made on first use and shared by the quick and the simple tag editor, so settings changed for one
// window still hold for the next.
Sample& sample()
{
    static Sample* s = new Sample;
    return *s;
}

// Paints the cover, saves it as a PNG and returns its path; the tag is later given the path and
// not the image.
QString coverFile()
{
    QImage cover(300, 300, QImage::Format_RGB32);
    QPainter p(&cover);
    QLinearGradient sky(0, 0, 0, 300);
    sky.setColorAt(0, QColor(24, 54, 96));
    sky.setColorAt(1, QColor(222, 148, 92));
    p.fillRect(cover.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 236, 200));
    p.drawEllipse(QPoint(150, 190), 60, 60);
    // Painted over the sun, which reaches from y = 130 to 250: only the part above 210 stays
    // visible.
    p.fillRect(0, 210, 300, 90, QColor(18, 36, 58));
    // The pen was switched off for the shapes; without a new one the text would not be drawn.
    p.setPen(QColor(250, 236, 200));
    QFont font = p.font();
    font.setPointSize(20);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(0, 230, 300, 50), Qt::AlignCenter, "OPEN WATER");
    // Ends painting before the image is saved below.
    p.end();
    const QString file = sample().dir.path() + "/cover.png";
    cover.save(file);
    return file;
}

// Writes seven tagged files, lists them, selects the first and opens the quick editor on it.
std::unique_ptr<QWidget> quickTagEditor()
{
    Sample& s = sample();
    // Set before the window is built and the files are added, so it already holds when they are
    // read.
    s.settings.SetReadTags(13);
    s.services.histories["tblArtists"] = {"Marta Vell", "Northern Lights", "The Quiet Hours"};
    const QString cover = coverFile();
    const char* const titles[] = {"Open Water", "Small Rooms", "Late Trains", "Harbour Lights",
                                  "Morning Tide", "Salt and Glass", "Long Way Home"};
    QStringList files;
    // Names run from "01 Open Water.mp3" to "07 Long Way Home.mp3". The bound and the track total
    // below must both equal the number of titles.
    for (int i = 0; i < 7; ++i)
        files.append(MakeFile(s.folder(), QString("%1 %2.mp3").arg(i + 1, 2, 10, QChar('0'))
                                              .arg(titles[i]),
                              WithID3v2 | WithID3v1, [&](TMP3Object& m) {
                                  m.SetFrameText("TIT2", titles[i]);
                                  m.SetFrameText("TPE1", "Northern Lights");
                                  m.SetFrameText("TALB", "Open Water");
                                  m.SetGenre("Ambient", "");
                                  m.SetRecordingYear("2004");
                                  m.SetTrackNo(i + 1);
                                  m.SetTrackOf(7);
                                  // Comment and encoder are set to empty text, replacing any value
                                  // they held before.
                                  m.SetV1Comment("");
                                  m.SetFrameText("TENC", "");
                                  // Only the first file gets the cover, the disc number and the
                                  // subtitle, as it is the one selected for the editor later.
                                  if (i == 0) {
                                      m.SetPictureCount(1);
                                      m.SetPicture(0, "front", cover.toStdString(), "png", 3);
                                      m.SetDiscNo(1);
                                      m.SetDiscOf(2);
                                      m.SetFrameText("TIT3", "Live at the harbour");
                                  }
                              }));
    auto window = std::make_unique<TfrmMP3Explorer>(s.services, s.settings);
    // The files are added between this call and EndAddingFiles(), and the row is selected only
    // after both.
    window->BeginAddingFiles();
    for (const QString& file : files)
        window->AddFile(file);
    window->EndAddingFiles();
    window->resize(1180, 760);
    TMP3ListView* list = window->mp3listviewMPE;
    // Must come before the action below, so that the editor opens with a file selected.
    list->selectionModel()->select(list->model()->index(0, 0),
                                   QItemSelectionModel::ClearAndSelect |
                                       QItemSelectionModel::Rows);
    window->Actions().actQEditorShow->trigger();
    // The title typed anew: "Apply" is live.
    auto* title = window->findChild<TLabelledComboBox*>("cbTitle");
    title->SetText("Open Water (Reprise)");
    // Sends the signal that typing would cause, so that listeners treat the title as edited.
    emit title->changed();
    return window;
}

// Fills the dialog from a prepared tag: a first OpenFile() settles the cache names, the tag is
// saved there, and after Prepare() the file is opened again.
std::unique_ptr<QWidget> simpleTagEditor()
{
    Sample& s = sample();
    s.settings.SetTempFolder(s.dir.path() + "/");
    // Only a path: no MP3 is written under this name here, and the tag goes to the dialog's cache
    // file instead.
    const QString file = s.folder() + "08 Blue Harbour.mp3";
    auto dialog = std::make_unique<TfrmSimpleTagEdit>(s.services, s.settings);
    dialog->OpenFile(file); // the cache file names of the file
    TMP3Object prepared;
    prepared.SetFrameText("TPE1", "Marta Vell");
    prepared.SetFrameText("TIT2", "Blue Harbour");
    prepared.SetFrameText("TALB", "Small Rooms");
    prepared.SetGenre("Jazz", "Nordic jazz");
    prepared.SetRecordingYear("1998");
    prepared.SetTrackNo(8);
    prepared.SetTrackOf(11);
    prepared.SetFrameText("TPUB", "Harbour Records");
    // Marks the tag as present before it is saved.
    prepared.ID3v2().SetPresent(true);
    // The name comes from CacheFiles(), so this line has to follow the first OpenFile().
    prepared.SaveID3v2ToFile(dialog->CacheFiles().id3v2.toStdString());
    dialog->Prepare();
    // The album kept for every file of the album.
    dialog->Field(SimpleField::Album)->SetText("Small Rooms");
    // The album is filled in and locked before the second OpenFile(), so that the lock is in place
    // when the file opens.
    dialog->Field(SimpleField::Album)->SetLocked(true);
    dialog->OpenFile(file);
    return dialog;
}

// Needs neither files nor the shared sample; the choices passed in set up the whole window.
std::unique_ptr<QWidget> wordReplacer()
{
    TextTransformChoices choices;
    // The two lists belong together by position: "dj" becomes "DJ", "feat" and "Feat." both become
    // "feat.", and "vs" becomes "vs.". They must stay equally long.
    choices.rules = WordRules{{"dj", "feat", "Feat.", "vs"}, {"DJ", "feat.", "feat.", "vs."}};
    choices.settings.actions = "20";
    choices.settings.caseInsensitive = true;
    // The characters after which a word may start: space, slash, hyphen, full stop and opening
    // bracket.
    choices.settings.wordStarts = " /-.(";
    choices.capitalizerMode = 1;
    return std::make_unique<TfrmWordReplacer>(choices, TfrmWordReplacer::WordPage);
}

} // namespace

std::vector<Shot> EditorShots()
{
    // Nothing is built here; each window and its sample files are made when its function is
    // called.
    return {{"quick-tag-editor", "quick-tag-editor.png", quickTagEditor},
            {"simple-tag-editor", "simple-tag-editor.png", simpleTagEditor},
            {"word-replacer", "word-replacer.png", wordReplacer}};
}
