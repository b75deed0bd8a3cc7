// Sample windows of the naming wizards for window_shot: the rename wizard's preview of an album
// with one file that keeps its name, and the filename-to-tag wizard on a well-named file.
#include "base/settings/reg_object.h"
#include "explorer/explorer_fixtures.h"
#include "explorer/explorer_window_fakes.h"
#include "tags/mp3/mp3_object.h"
#include "window_shot.h"
#include "wizards/naming/filename_templates.h"
#include "wizards/naming/ui/frm_filename_to_tag.h"
#include "wizards/naming/ui/frm_rename_wizard.h"

#include <QDir>
#include <QListWidget>

using explorerfixtures::MakeFile;
using explorerfixtures::WithID3v1;
using explorerfixtures::WithID3v2;

namespace {

struct NamingSample
{
    // The initializer of settings reads folder, so folder must stay declared above it.
    QString folder = SampleMusicFolder();
    TRegObject settings{folder + "/shot.ini"};
    FakeServices services;
};

NamingSample& namingSample()
{
    // Shared by both wizards below and never deleted: the windows are returned to the caller and
    // still need the services and settings they were given.
    static NamingSample* s = new NamingSample;
    return *s;
}

std::unique_ptr<QWidget> renameWizard()
{
    NamingSample& s = namingSample();
    const QString album = s.folder + "/Harbour Lights";
    QDir().mkpath(album);
    // The folder, the template in it and its index are all set up before the wizard is
    // constructed, because Prepare and the click on Next further down rely on a stored template.
    s.settings.SetRenameTemplatePath(s.folder + "/Rename/");
    TRenameTemplate format;
    // Each row names a field and the text that stands before it, so with padding on, track 4
    // becomes "04 - Mira Sol - Half a Download".
    format.rows = {{"Current Track", "", ""}, {"Artist", " - ", ""}, {"Title", " - ", ""}};
    format.padding = true;
    QDir().mkpath(s.folder + "/Rename");
    WriteRenameTemplate(s.folder + "/Rename/Track - Artist - Title.hrw", format);
    s.settings.SetRenameLastTemplate(0);
    // The titles and artists bring in the hard cases: a colon, a slash, a question mark and
    // letters outside ASCII. The entry that starts with "04 - " already bears the name that the
    // template gives to track04.mp3, so that target is taken on disk.
    const struct {
        const char* file;
        int track;
        const char* artist;
        const char* title;
    } songs[] = {
        {"track01.mp3", 1, "Mira Sol", "Open Water"},
        {"track02.mp3", 2, "Mira Sol", "Harbour Lights: Reprise"},
        {"track03.mp3", 3, "Mira Sol & AC/DC", "Tidal?"},
        {"track04.mp3", 4, "Mira Sol", "Half a Download"},
        {"04 - Mira Sol - Half a Download.mp3", 4, "Mira Sol", "Half a Download"},
        {"track05.mp3", 5, "Mira Sol", "S\u00f8ndag \u00e9t\u00e9"},
    };
    auto window = std::make_unique<TfrmRenameWizard>(s.services, s.settings);
    int row = 0;
    for (const auto& song : songs) {
        const QString file = MakeFile(album, song.file, WithID3v2 | WithID3v1, [&](TMP3Object& m) {
            m.SetFrameText("TPE1", QString(song.artist).toStdString());
            m.SetFrameText("TIT2", QString(song.title).toStdString());
            m.SetTrackNo(song.track);
            m.SetTrackOf(5);
        });
        // The file that occupies the name is created in the folder but not added to the window.
        // Since row++ runs only for added files, the rows are 0 to 4 without a gap.
        if (QString(song.file) != "04 - Mira Sol - Half a Download.mp3")
            window->AddFile(file, row++);
    }
    window->Prepare();
    window->btnNextClick(); // the stored template in use: straight to the preview
    window->resize(900, 420);
    return window;
}

std::unique_ptr<QWidget> filenameToTagWizard()
{
    NamingSample& s = namingSample();
    const QString folder = s.folder + "/Well named";
    QDir().mkpath(folder);
    // Each code stands for one part of the name: "07. Mira Sol - Open Water" splits into 07 for
    // %09, Mira Sol for %00 and Open Water for %01.
    SaveFilenameTemplate(FilenameTemplateFolder(), "Track. Artist - Title", "%09. %00 - %01");
    // This second template does not fit the file names below, which have no parentheses, so the
    // automatic selection has a real choice to make.
    SaveFilenameTemplate(FilenameTemplateFolder(), "Artist (Year)", "%00 (%07)");
    s.settings.SetFilenameToTagAutoSelectTemplate(true);
    auto window = std::make_unique<TfrmFilenameToTag>(s.services, s.settings);
    // The files get only an album and a composer frame, so track, artist and title can come from
    // nowhere but the file name.
    for (const char* name : {"07. Mira Sol - Open Water.mp3", "08. Mira Sol - Harbour Lights.mp3"})
        window->AddFile(MakeFile(folder, name, WithID3v2, [](TMP3Object& m) {
                            m.SetFrameText("TALB", "Coastline");
                            m.SetFrameText("TCOM", "J. Doe");
                        }),
                        -1);
    window->Prepare();
    window->resize(1100, 660);
    return window;
}

} // namespace

std::vector<Shot> NamingShots()
{
    return {{"rename-wizard", "rename-wizard.png", renameWizard},
            {"filename-to-tag-wizard", "filename-to-tag-wizard.png", filenameToTagWizard}};
}
