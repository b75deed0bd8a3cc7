// The Database Explorer for window_shot: a small sample catalogue of two collections, browsed to
// one album's folder with two records selected.
#include "base/settings/reg_object.h"
#include "catalogue/dm_orvane.h"
#include "catalogue/scoped_transaction.h"
#include "catalogue/folder_pictures.h"
#include "catalogue/ui/catalogue_dialogs.h"
#include "catalogue/ui/catalogue_node_tools.h"
#include "catalogue/ui/frm_attach_picture.h"
#include "catalogue/ui/frm_data_backup.h"
#include "catalogue/ui/frm_database_explorer.h"
#include "catalogue/ui/frm_folder_picture_viewer.h"
#include "catalogue/ui/frm_node_properties.h"
#include "explorer/explorer_window_fakes.h"
#include "explorer/ui/mp3_list_view.h"
#include "window_shot.h"

#include <QBuffer>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QFile>
#include <QImageWriter>
#include <QItemSelectionModel>
#include <QLinearGradient>
#include <QPainter>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeView>
#include <QVariant>

namespace {

// Builds a small catalogue in a temporary SQLite file and makes the windows of the Database
// Explorer, its picture and property dialogs, and the backup and restore forms. sampleCatalogue()
// opens and fills the database once, on first use; makers that need records go through it,
// directly or by folderId(). The catalogue is shared, so a picture attached for one window is
// still there for windows made later. The backup and restore forms use only the shared services
// and fixed texts.
struct CatalogueSample
{
    // Declared first because the settings path is built from it.
    QTemporaryDir dir;
    TRegObject settings{dir.path() + "/shot.ini"};
    FakeServices services;
    // Stays closed until sampleCatalogue() opens it, so code that uses this member directly must
    // call that function first.
    TdmOrvane catalogue;
};

// One sample for the whole run, made on the first call and never deleted, so windows can hold
// references to its members.
CatalogueSample& sample()
{
    static CatalogueSample* s = new CatalogueSample;
    return *s;
}

// One song of an album; its number is not stored but counted by fill() from its place in the list.
struct Track
{
    const char* title;
    // Minutes and seconds as text, "04:12", stored as it stands.
    const char* length;
};

// Becomes two folders in the tree, the artist's and the album's below it, plus one record for each
// track.
struct Album
{
    const char* artist;
    const char* album;
    const char* year;
    const char* genre;
    std::vector<Track> tracks;
};

// Expects a new, empty catalogue: it relies on ids that count from 1 and would add everything
// twice if run again.
void fill(QSqlDatabase& db)
{
    // Holds all inserts together until commit() at the end.
    ScopedTransaction t(db);
    QSqlQuery q(db);
    // The order matters: "Home Music" becomes collection 1 and "Archive" collection 2, the numbers
    // the aliases below refer to.
    q.exec("INSERT INTO tblCollection (name, fldDate, fldTime, fldDateM, fldTimeM) VALUES "
           "('Home Music', '20240101', '120000', '20240101', '120000'), "
           "('Archive', '20240101', '120000', '20240101', '120000')");
    // "Music disk" is the first alias and so gets id 1, under which the folders are inserted.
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
    // Both statements are prepared once and run many times. After exec() the next addBindValue()
    // starts again at the first placeholder, so each round must bind every value in order.
    QSqlQuery folder(db), record(db);
    folder.prepare("INSERT INTO tblTree (aid, parentid, name, alias, hasfiles) VALUES (1, ?, ?, ?, ?)");
    // Seventeen columns but sixteen placeholders, as the frequency is fixed at 44100. The bindings
    // below therefore go from the bit rate straight to the tags.
    record.prepare("INSERT INTO tblDetail (pid, filename, artist, title, album, year, songlength, "
                   "size, bitrate, frequency, tags, vbr_cbr, genre, track, artistsortorder, "
                   "titlesortorder, albumsortorder) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 44100, ?, "
                   "?, ?, ?, ?, ?, ?)");
    for (const Album& album : albums) {
        // A parent of -1 puts the artist's folder at the top level of the alias.
        folder.addBindValue(-1);
        folder.addBindValue(album.artist);
        folder.addBindValue(album.artist);
        folder.addBindValue(0);
        folder.exec();
        // Read before the statement runs again, as the album's insert would replace the value.
        const int artistId = folder.lastInsertId().toInt();
        folder.addBindValue(artistId);
        folder.addBindValue(album.album);
        folder.addBindValue(album.album);
        // The album's folder holds the files, while the artist's folder above was given 0.
        folder.addBindValue(1);
        folder.exec();
        const int albumId = folder.lastInsertId().toInt();
        int number = 0;
        for (const Track& track : album.tracks) {
            ++number;
            // Both numbers are padded to two digits: the first of eight tracks gives "01/08".
            const QString trackText = QString("%1/%2").arg(number, 2, 10, QChar('0')).arg(
                album.tracks.size(), 2, 10, QChar('0'));
            record.addBindValue(albumId);
            record.addBindValue(QString("%1 %2.mp3").arg(number, 2, 10, QChar('0')).arg(track.title));
            record.addBindValue(album.artist);
            record.addBindValue(track.title);
            record.addBindValue(album.album);
            record.addBindValue(album.year);
            record.addBindValue(track.length);
            // Gives each track of an album another size: 3912345 bytes for the first, 4324690 for
            // the second.
            record.addBindValue(3500000 + number * 412345);
            // Every third track gets 256 and, two lines on, the VBR mark 1; the others get 192 and
            // 0.
            record.addBindValue(number % 3 == 0 ? 256 : 192);
            // Every fourth track gets another tags value, so the list shows more than one kind.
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
    // With records numbered from 1 in the order above, 2 is "Open Water" and 10 is "Café Noir",
    // the second track of the second album, which follows eight records. Adding tracks earlier
    // shifts these.
    q.exec("INSERT INTO tblFavoriter (did) VALUES (2), (10)");
    t.commit();
}

// A cover: a dusk gradient with a sun and the album's name, as JPEG bytes.
QByteArray coverJpeg()
{
    QImage image(320, 320, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 320);
    sky.setColorAt(0, QColor(22, 34, 84));
    sky.setColorAt(0.6, QColor(196, 92, 70));
    sky.setColorAt(1, QColor(250, 196, 120));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 226, 160));
    p.drawEllipse(QPoint(160, 230), 60, 60);
    // Drawn after the sun to cover its lower part: the disc reaches from y = 170 to 290, and the
    // water begins at 250.
    p.fillRect(0, 250, 320, 70, QColor(18, 40, 60));
    p.setPen(Qt::white);
    p.setFont(QFont("Sans", 22, QFont::Bold));
    p.drawText(QRect(0, 24, 320, 40), Qt::AlignCenter, "Open Water");
    // The painter must let go of the image before it is encoded.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The writer fills the byte array through the buffer, so no file is needed.
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(85);
    writer.write(image);
    return bytes;
}

// Opens and fills the catalogue on the first call only; the isOpen() test keeps later calls from
// inserting the sample again.
TdmOrvane& sampleCatalogue()
{
    CatalogueSample& s = sample();
    if (!s.catalogue.isOpen()) {
        s.catalogue.OpenFile(s.dir.path() + "/catalogue.sqlite");
        fill(s.catalogue.database());
    }
    return s.catalogue;
}

// The id of a folder of the sample by its name.
int folderId(const QString& name)
{
    // Goes through sampleCatalogue(), so the lookup works even as the first use of the catalogue.
    QSqlQuery q(sampleCatalogue().database());
    q.prepare("SELECT id FROM tblTree WHERE name = ?");
    q.addBindValue(name);
    // Gives -1 when the query fails or no folder has the name. Names are compared exactly, and the
    // first match wins.
    return q.exec() && q.next() ? q.value(0).toInt() : -1;
}

// Shows the explorer without extra tools and with two tracks marked.
std::unique_ptr<QWidget> databaseExplorer()
{
    CatalogueSample& s = sample();
    // Called only for its effect: it makes sure s.catalogue is open and filled before the window
    // gets it.
    sampleCatalogue();
    auto window = std::make_unique<TfrmZUZavuzuzi>(s.services, s.settings, s.catalogue);
    window->setWindowFlags(Qt::Window);
    window->resize(1120, 560);
    // The path names each level of the tree: collection, alias, artist folder, album folder.
    window->SelectNode({"Home Music", "Music disk", "Northern Lights", "Open Water"});
    window->treeviewDBE->expandAll();
    TMP3ListView* list = window->DBEListView;
    // Rows count from 0, so these are the second and third. Select adds to the selection, so the
    // second pass keeps the first row.
    for (int row : {1, 2})
        list->selectionModel()->select(list->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return window;
}

// The explorer on a folder with a picture: the picture panel beside the tree.
std::unique_ptr<QWidget> folderPicturePanel()
{
    CatalogueSample& s = sample();
    const int folder = folderId("Open Water");
    // This stays in the shared catalogue. When the windows are made in list order,
    // databaseExplorer() has run before and shows the folder without it. The size 320 by 320 must
    // match the image coverJpeg() draws.
    folderpictures::AttachPicture(sampleCatalogue().database(), folder, coverJpeg(),
                                  "Open Water, front cover", 320, 320);
    CatalogueTools tools;
    // The tools are added before the window is built, because they are moved into it.
    AddCatalogueNodeTools(tools, s.settings);
    auto window =
        std::make_unique<TfrmZUZavuzuzi>(s.services, s.settings, s.catalogue, std::move(tools));
    window->setWindowFlags(Qt::Window);
    window->resize(1120, 560);
    window->treeviewDBE->expandAll();
    window->SelectNode({"Home Music", "Music disk", "Northern Lights", "Open Water"});
    return window;
}

std::unique_ptr<QWidget> attachPicture()
{
    // Static so that it outlives the form, which is returned to the caller.
    static CatalogueDialogs dialogs;
    const QString file = sample().dir.path() + "/cover.jpg";
    QFile out(file);
    if (out.open(QIODevice::WriteOnly))
        out.write(coverJpeg());
    // Closing writes out what is still buffered, so ChooseFile() finds the whole picture on disk.
    out.close();
    auto form = std::make_unique<TfrmAttachPicture>(sampleCatalogue().database(),
                                                    folderId("Open Water"), "Open Water", true,
                                                    sample().dir.path() + "/", dialogs);
    form->ChooseFile(file);
    return form;
}

std::unique_ptr<QWidget> pictureViewer()
{
    // Has a name of its own, so it does not overwrite the cover.jpg of attachPicture().
    const QString file = sample().dir.path() + "/dbpic.jpg";
    QFile out(file);
    if (out.open(QIODevice::WriteOnly))
        out.write(coverJpeg());
    // The file must be complete before the viewer is given its path.
    out.close();
    return std::make_unique<TfrmFolderPictureViewer>(file, "Open Water, front cover");
}

std::unique_ptr<QWidget> collectionProperties()
{
    static CatalogueDialogs dialogs;
    QString message;
    QSqlQuery q(sampleCatalogue().database());
    q.exec("SELECT cid FROM tblCollection WHERE name = 'Home Music'");
    // Falls back to 1, the id "Home Music" gets as the first collection inserted.
    const int cid = q.next() ? q.value(0).toInt() : 1;
    return std::unique_ptr<QWidget>(TfrmCollectionProperties::Create(
        sampleCatalogue().database(), cid, "Home Music", dialogs, nullptr, message));
}

std::unique_ptr<QWidget> aliasProperties()
{
    static CatalogueDialogs dialogs;
    QString message;
    QSqlQuery q(sampleCatalogue().database());
    q.exec("SELECT aid FROM tblAlias WHERE name = 'Music disk'");
    // Falls back to 1, as "Music disk" is the first alias inserted.
    const int aid = q.next() ? q.value(0).toInt() : 1;
    return std::unique_ptr<QWidget>(TfrmAliasProperties::Create(
        sampleCatalogue().database(), aid, "Music disk", dialogs, nullptr, message));
}

std::unique_ptr<QWidget> dataBackup()
{
    static CatalogueDialogs dialogs;
    auto form = std::make_unique<TfrmDataBackup>(databackup::ProgramDataFolders("Orvane", "Orvane97"),
                                                 sample().services, dialogs);
    // The custom choice is set first, so that anything it does to the boxes cannot undo the
    // wallpaper setting below.
    form->rbCustom->setChecked(true);
    form->chkWallpapers->setChecked(false);
    form->edtDestination->setText("/media/backup/");
    return form;
}

std::unique_ptr<QWidget> dataRestore()
{
    static CatalogueDialogs dialogs;
    auto form = std::make_unique<TfrmDataRestore>(
        databackup::ProgramDataFolders("Orvane", "Orvane97"), databackup::CatalogueHooks{},
        sample().services, dialogs);
    // A folder inside the destination typed in dataBackup(), so the two pictures fit together.
    form->edtRestorePath->setText("/media/backup/Orvane-Backup/");
    return form;
}

} // namespace

std::vector<Shot> CatalogueShots()
{
    // The picture's file name need not follow the shot's name: "folder-picture-panel" goes to
    // catalogue-folder-picture.png.
    return {{"database-explorer", "database-explorer.png", databaseExplorer},
            {"folder-picture-panel", "catalogue-folder-picture.png", folderPicturePanel},
            {"attach-picture", "catalogue-attach-picture.png", attachPicture},
            {"picture-viewer", "catalogue-picture-viewer.png", pictureViewer},
            {"collection-properties", "catalogue-collection-properties.png",
             collectionProperties},
            {"alias-properties", "catalogue-alias-properties.png", aliasProperties},
            {"data-backup", "data-backup.png", dataBackup},
            {"data-restore", "data-restore.png", dataRestore}};
}
