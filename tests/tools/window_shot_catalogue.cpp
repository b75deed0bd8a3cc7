// The Database Explorer for window_shot: a small sample catalogue of two collections, browsed to
// one album's folder with two records selected.
#include "base/settings/reg_object.h"
#include "catalogue/dm_orvane.h"
#include "catalogue/scoped_transaction.h"
#include "catalogue/ui/frm_database_explorer.h"
#include "explorer/explorer_window_fakes.h"
#include "explorer/ui/mp3_list_view.h"
#include "window_shot.h"

#include <QItemSelectionModel>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeView>
#include <QVariant>

namespace {

struct CatalogueSample
{
    QTemporaryDir dir;
    TRegObject settings{dir.path() + "/shot.ini"};
    FakeServices services;
    TdmOrvane catalogue;
};

CatalogueSample& sample()
{
    static CatalogueSample* s = new CatalogueSample;
    return *s;
}

struct Track
{
    const char* title;
    const char* length;
};

struct Album
{
    const char* artist;
    const char* album;
    const char* year;
    const char* genre;
    std::vector<Track> tracks;
};

void fill(QSqlDatabase& db)
{
    ScopedTransaction t(db);
    QSqlQuery q(db);
    q.exec("INSERT INTO tblCollection (name, fldDate, fldTime, fldDateM, fldTimeM) VALUES "
           "('Home Music', '20240101', '120000', '20240101', '120000'), "
           "('Archive', '20240101', '120000', '20240101', '120000')");
    q.exec("INSERT INTO tblAlias (cid, name, mappath, roothasfiles, icoidx) VALUES "
           "(1, 'Music disk', '/srv/music/', 0, 1), (1, 'Road trip CD', '/media/cdrom/', 1, 0), "
           "(2, 'Old zip disks', '/srv/zip/', 0, 2)");
    const std::vector<Album> albums = {
        {"Northern Lights", "Open Water", "2021", "Ambient",
         {{"Harbour at Dawn", "04:12"}, {"Open Water", "05:47"}, {"Salt and Cedar", "03:58"},
          {"Lanterns", "06:03"}, {"The Long Swell", "07:21"}, {"Fjord Light", "04:44"},
          {"Night Ferry", "05:09"}, {"Home Port", "03:36"}}},
        {"Marta Vell", "Quiet Hours", "2019", "Jazz",
         {{"Blue Kitchen", "04:02"}, {"Café Noir", "05:15"}, {"Late Tram", "03:49"}}},
        {"The Paper Kites", "Éte Sauvage", "2018", "Pop",
         {{"Summer Rain", "03:30"}, {"Driftwood", "04:10"}}},
    };
    QSqlQuery folder(db), record(db);
    folder.prepare("INSERT INTO tblTree (aid, parentid, name, alias, hasfiles) VALUES (1, ?, ?, ?, ?)");
    record.prepare("INSERT INTO tblDetail (pid, filename, artist, title, album, year, songlength, "
                   "size, bitrate, frequency, tags, vbr_cbr, genre, track, artistsortorder, "
                   "titlesortorder, albumsortorder) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 44100, ?, "
                   "?, ?, ?, ?, ?, ?)");
    for (const Album& album : albums) {
        folder.addBindValue(-1);
        folder.addBindValue(album.artist);
        folder.addBindValue(album.artist);
        folder.addBindValue(0);
        folder.exec();
        const int artistId = folder.lastInsertId().toInt();
        folder.addBindValue(artistId);
        folder.addBindValue(album.album);
        folder.addBindValue(album.album);
        folder.addBindValue(1);
        folder.exec();
        const int albumId = folder.lastInsertId().toInt();
        int number = 0;
        for (const Track& track : album.tracks) {
            ++number;
            const QString trackText = QString("%1/%2").arg(number, 2, 10, QChar('0')).arg(
                album.tracks.size(), 2, 10, QChar('0'));
            record.addBindValue(albumId);
            record.addBindValue(QString("%1 %2.mp3").arg(number, 2, 10, QChar('0')).arg(track.title));
            record.addBindValue(album.artist);
            record.addBindValue(track.title);
            record.addBindValue(album.album);
            record.addBindValue(album.year);
            record.addBindValue(track.length);
            record.addBindValue(3500000 + number * 412345);
            record.addBindValue(number % 3 == 0 ? 256 : 192);
            record.addBindValue(number % 4 == 0 ? 7 : 3);
            record.addBindValue(number % 3 == 0 ? 1 : 0);
            record.addBindValue(album.genre);
            record.addBindValue(trackText);
            record.addBindValue(album.artist);
            record.addBindValue(track.title);
            record.addBindValue(album.album);
            record.exec();
        }
    }
    q.exec("INSERT INTO tblFavoriter (did) VALUES (2), (10)");
    t.commit();
}

std::unique_ptr<QWidget> databaseExplorer()
{
    CatalogueSample& s = sample();
    if (!s.catalogue.isOpen()) {
        s.catalogue.OpenFile(s.dir.path() + "/catalogue.sqlite");
        fill(s.catalogue.database());
    }
    auto window = std::make_unique<TfrmZUZavuzuzi>(s.services, s.settings, s.catalogue);
    window->setWindowFlags(Qt::Window);
    window->resize(1120, 560);
    window->SelectNode({"Home Music", "Music disk", "Northern Lights", "Open Water"});
    window->treeviewDBE->expandAll();
    TMP3ListView* list = window->DBEListView;
    for (int row : {1, 2})
        list->selectionModel()->select(list->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return window;
}

} // namespace

std::vector<Shot> CatalogueShots()
{
    return {{"database-explorer", "database-explorer.png", databaseExplorer}};
}
