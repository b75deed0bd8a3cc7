/*
 * Stores, reads and removes the picture of a catalogue folder, shrinks pictures to a size limit
 * and builds the viewer's caption. The image lies in tblBlob, keyed by the folder's id, and
 * tblTree.haspicture mirrors whether there is one, so attaching and deleting change both tables in
 * one transaction. OptimizePicture touches no database; the JPEG bytes it yields are in the form
 * AttachPicture takes.
 */
#include "catalogue/folder_pictures.h"

#include "catalogue/catalogue_writer.h"
#include "catalogue/scoped_transaction.h"

#include <QBuffer>
#include <QImageWriter>
#include <QSqlQuery>

namespace folderpictures {

// A folder without a picture is no error: the status is success and picture.exists stays false. If
// there are several rows, the one with the lowest id is taken.
SqlStatus ReadFolderPicture(QSqlDatabase& db, int folderId, FolderPicture& picture)
{
    picture = {};
    QSqlQuery q(db);
    q.prepare("SELECT picture, \"desc\", x, y FROM tblBlob WHERE treeid = ? ORDER BY id");
    q.addBindValue(folderId);
    if (!q.exec())
        return SqlStatus::fromQuery(q);
    if (q.next()) {
        picture.exists = true;
        picture.picture = q.value(0).toByteArray();
        picture.description = q.value(1).toString();
        picture.width = q.value(2).toInt();
        picture.height = q.value(3).toInt();
    }
    return {};
}

SqlStatus AttachPicture(QSqlDatabase& db, int folderId, const QByteArray& jpeg,
                        const QString& description, int width, int height)
{
    ScopedTransaction transaction(db);
    if (!transaction.active())
        return transaction.beginStatus();
    QSqlQuery q(db);
    q.prepare("SELECT COUNT(*) FROM tblBlob WHERE treeid = ?");
    q.addBindValue(folderId);
    if (!q.exec() || !q.next())
        return cataloguewriter::WriteFailure(db, q.lastError());
    const bool replace = q.value(0).toInt() > 0;
    // Ends the count's result set before the same query object is prepared again.
    q.finish();
    if (replace)
        q.prepare("UPDATE tblBlob SET picture = ?, \"desc\" = ?, x = ?, y = ? WHERE treeid = ?");
    else
        q.prepare("INSERT INTO tblBlob (picture, \"desc\", x, y, treeid) VALUES (?, ?, ?, ?, ?)");
    // Both statements name their five placeholders in the same order, with treeid last, so one set
    // of bindings serves either.
    q.addBindValue(jpeg);
    q.addBindValue(description);
    q.addBindValue(width);
    q.addBindValue(height);
    q.addBindValue(folderId);
    if (!q.exec())
        return cataloguewriter::WriteFailure(db, q.lastError());
    q.prepare("UPDATE tblTree SET haspicture = 1 WHERE id = ?");
    q.addBindValue(folderId);
    if (!q.exec())
        return cataloguewriter::WriteFailure(db, q.lastError());
    // No row matched, so the folder is gone. Returning before the commit keeps the picture from
    // being stored for a folder that does not exist.
    if (q.numRowsAffected() == 0)
        return SqlStatus::failure(
            QString("Folder %1 is no longer in the catalogue.").arg(folderId));
    return transaction.commit();
}

// Deleting where there is no picture also succeeds, as affected rows are not counted.
SqlStatus DeletePicture(QSqlDatabase& db, int folderId)
{
    ScopedTransaction transaction(db);
    if (!transaction.active())
        return transaction.beginStatus();
    QSqlQuery q(db);
    q.prepare("DELETE FROM tblBlob WHERE treeid = ?");
    q.addBindValue(folderId);
    if (!q.exec())
        return cataloguewriter::WriteFailure(db, q.lastError());
    q.prepare("UPDATE tblTree SET haspicture = 0 WHERE id = ?");
    q.addBindValue(folderId);
    if (!q.exec())
        return cataloguewriter::WriteFailure(db, q.lastError());
    return transaction.commit();
}

Optimized OptimizePicture(const QImage& picture, const std::function<void(int pass)>& onPass)
{
    Optimized result;
    // Qt takes a quality below 0 as its default of 75, so lowering without a floor would never
    // end; quality 1 is the last pass.
    for (int quality = kStartQuality; quality >= 1; --quality) {
        // Passes count from 1: the first, at kStartQuality, gives 1, and the last, at quality 1,
        // gives kStartQuality.
        if (onPass)
            onPass(kStartQuality + 1 - quality);
        // A new buffer for each pass, so its size is that of this attempt alone. The first one
        // within the limit has the highest quality that fits.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(quality);
        if (!writer.write(picture))
            return result;
        if (bytes.size() <= kSizeThreshold) {
            result.fits = true;
            result.jpeg = bytes;
            result.quality = quality;
            return result;
        }
    }
    return result;
}

QString ColourDepthText(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1:
        return "2";
    case 4:
        return "16";
    case 8:
        return "256";
    case 15:
        return "32k";
    case 16:
        return "64k";
    case 24:
        return "24k";
    case 32:
        return "32k";
    default:
        return "Unknown";
    }
}

// "Cover", 640, 480 and 8 bits give "Orvane - Picture viewer Cover[640*480*256]".
QString ViewerCaption(const QString& description, int width, int height, int bitsPerPixel)
{
    return QString("Orvane - Picture viewer %1[%2*%3*%4]")
        .arg(description)
        .arg(width)
        .arg(height)
        .arg(ColourDepthText(bitsPerPixel));
}

} // namespace folderpictures
