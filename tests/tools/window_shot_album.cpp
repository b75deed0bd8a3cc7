// Sample windows of the album wizards for window_shot: the CD database wizard with the tracks a
// small CD database server on 127.0.0.1 gave for three files, and the easy tag wizard's page of
// values all tracks share.
#include "base/settings/reg_object.h"
#include "explorer/explorer_window_fakes.h"
#include "window_shot.h"
#include "wizards/album/lookup_settings.h"
#include "wizards/album/ui/frm_cddb_edit.h"
#include "wizards/album/ui/frm_cddb_wizard.h"
#include "wizards/album/ui/frm_easy_tag_wizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// Builds the sample data and windows for the album wizards' pictures. The first maker to call
// albumSample() writes three MP3 files, starts a local HTTP server and saves lookup settings that
// point to it; later calls share that one sample. The CD database wizard sends its lookup to this
// server, which runs in the same thread and can answer only while Qt's event loop runs. The easy
// tag wizard takes the same files and the seeded histories, and the track editor gets a fixed row.
struct AlbumSample
{
    // Stays above settings: members are initialised in the order of declaration, and the path of
    // shot.ini is built from this folder.
    QString folder = SampleMusicFolder();
    TRegObject settings{folder + "/shot.ini"};
    FakeServices services;
    QTcpServer server;
    QStringList files;
};

// MPEG-1 Layer III frames (48 kHz, 32 kbit/s, 24 ms each) for the given seconds.
void WriteAudio(const QString& path, int seconds)
{
    // A frame at 32 kbit/s and 48 kHz takes 144 * 32000 / 48000 = 96 bytes, header included, so
    // the next header must follow exactly 96 bytes on.
    QByteArray frame(96, '\x11');
    frame[0] = '\xFF';
    frame[1] = '\xFB';
    frame[2] = '\x14';
    frame[3] = '\xC0';
    QFile f(path);
    // The extra 200 ms keep the rounded-down frame count from falling short of the wanted time:
    // for 3 seconds 3200 / 24 gives 133 frames, or 3.192 s.
    if (f.open(QIODevice::WriteOnly))
        f.write(frame.repeated((seconds * 1000 + 200) / 24));
}

// Answers every MusicBrainz discid lookup with the same release of three tracks.
void ServeRelease(QTcpServer& server)
{
    // Port 0 lets the system pick a free port, so the number is known only after this call.
    server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server] {
        // One signal can stand for several waiting connections, so the loop takes them until none
        // is left.
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                // A request may come in pieces. peek() leaves the bytes in the buffer, so the next
                // readyRead sees the whole request again, until the blank line that ends the
                // headers is there.
                if (!socket->peek(65536).contains("\r\n\r\n"))
                    return;
                socket->readAll();
                // The second title holds a slash and the third track has an artist of its own, so
                // the reply covers both cases.
                const QByteArray body = R"({"releases":[{"id":"r1","title":"Harbour Lights",
 "date":"2004-06-01","artist-credit":[{"name":"Mira Sol"}],"media":[{"tracks":[
 {"title":"Open Water"},{"title":"Harbour Lights / Reprise"},
 {"title":"Tidal","artist-credit":[{"name":"Mira Sol & The Tides"}]}]}]}]})";
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                              "Content-Length: " +
                              QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" +
                              body);
                // Closes only after the written reply has gone out.
                socket->disconnectFromHost();
            });
        }
    });
}

// Makes the sample on the first call and returns the same one afterwards. It is never deleted, so
// windows may keep references to its members.
AlbumSample& albumSample()
{
    static AlbumSample* s = [] {
        auto* sample = new AlbumSample;
        for (int i = 0; i < 3; ++i) {
            sample->files << sample->folder + QString("/track%1.mp3").arg(i + 1, 2, 10,
                                                                              QChar('0'));
            // The files last about 3, 4 and 5 seconds, so their lengths differ.
            WriteAudio(sample->files.last(), 3 + i);
        }
        // Must come before serverPort() is read below, since the port is chosen here.
        ServeRelease(sample->server);
        LookupSettings lookup;
        lookup.musicBrainzUrl =
            QString("http://127.0.0.1:%1/ws/2/").arg(sample->server.serverPort());
        lookup.cddbServer = "127.0.0.1";
        lookup.cddbPort = sample->server.serverPort();
        lookup.timeoutMs = 3000;
        // The settings must be stored before a wizard is built on them.
        lookup.Write(sample->settings);
        // easyTagWizard() finds its album and artist boxes by these entries; change them there
        // too.
        sample->services.histories["tblAlbums"] = {"Harbour Lights", "Open Water EP"};
        sample->services.histories["tblArtists"] = {"Mira Sol"};
        return sample;
    }();
    return *s;
}

// Adds the files with their position from 0, then moves one page on with Next().
std::unique_ptr<QWidget> cddbWizard()
{
    AlbumSample& s = albumSample();
    auto window = std::make_unique<TfrmCDDBWizard>(s.services, s.settings, TagWriteOptions());
    // Drops error messages handed to this callback, so they open no window in front of the
    // picture.
    window->showError = [](const QString&) {};
    window->Prepare();
    for (int i = 0; i < s.files.size(); ++i)
        window->AddFile(s.files[i], i);
    window->Next();
    window->resize(820, 420);
    return window;
}

std::unique_ptr<QWidget> easyTagWizard()
{
    AlbumSample& s = albumSample();
    auto window = std::make_unique<TfrmEasyTagWizard>(s.services, s.settings, TagWriteOptions());
    for (const QString& file : s.files)
        window->AddFile(file);
    window->Prepare();
    auto* fields = window->findChild<QListWidget*>();
    // The list must have at least 14 entries, as item() gives null for a row that does not exist.
    // The ticks are set before Next() leaves this page.
    for (int row : {0, 1, 2, 13})
        fields->item(row)->setCheckState(Qt::Checked);
    window->Next();
    // The boxes are found by their exact captions; a changed caption would leave its box unticked
    // without an error.
    for (QCheckBox* box : window->findChildren<QCheckBox*>())
        if (box->text() == "All tracks are from the same album" ||
            box->text() == "All tracks are from the same artist")
            box->setChecked(true);
    // Runs after the ticks, so that a box they enable is counted. A box is known by the history it
    // offers: the one with "Open Water EP" gets the album, another with the artist's entry gets
    // the artist.
    for (QComboBox* combo : window->findChildren<QComboBox*>())
        if (combo->isEnabled() && combo->findText("Open Water EP") >= 0)
            combo->setEditText("Harbour Lights");
        else if (combo->isEnabled() && combo->findText("Mira Sol") >= 0)
            combo->setEditText("Mira Sol");
    return window;
}

std::unique_ptr<QWidget> cddbTrackEditor()
{
    AlbumSample& s = albumSample();
    // The values go by position, so the empty strings must stay to keep the year and genre in
    // their places.
    const AlbumRow row{"Mira Sol", "Harbour Lights / Reprise", "", "", "2004", "Ambient", "", ""};
    return std::make_unique<TfrmCDDBEdit>(s.services, row, true);
}

} // namespace

std::vector<Shot> AlbumShots()
{
    // Only the functions are stored here; files and server come into being when the first of them
    // is called.
    return {{"cddb-wizard", "cddb-wizard.png", cddbWizard},
            {"cddb-track-editor", "cddb-track-editor.png", cddbTrackEditor},
            {"easy-tag-wizard", "easy-tag-wizard.png", easyTagWizard}};
}
