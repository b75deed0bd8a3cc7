#pragma once

#include "catalogue/sql_status.h"

#include <QByteArray>
#include <QImage>
#include <QSqlDatabase>
#include <QString>

#include <functional>

// A catalogue folder's picture: one tblBlob row (the JPEG's bytes, a description and the
// picture's size in pixels), with tblTree.haspicture set while it exists.
namespace folderpictures {

// A picture file larger than this is optimised or attached only after a question.
constexpr qint64 kSizeThreshold = 65536;
// The JPEG quality the optimiser starts at; it lowers it by one per pass.
constexpr int kStartQuality = 50;

struct FolderPicture
{
    bool exists = false;
    QByteArray picture;
    QString description;
    int width = 0;
    int height = 0;
};

SqlStatus ReadFolderPicture(QSqlDatabase& db, int folderId, FolderPicture& picture);

// Stores the picture of a folder: replaces the row of a folder that has one (a folder keeps one
// row), else adds one and marks the folder. One transaction.
SqlStatus AttachPicture(QSqlDatabase& db, int folderId, const QByteArray& jpeg,
                        const QString& description, int width, int height);

SqlStatus DeletePicture(QSqlDatabase& db, int folderId);

struct Optimized
{
    bool fits = false;  // false: even quality 1 makes more than kSizeThreshold bytes
    QByteArray jpeg;    // the first encoding that fits
    int quality = 0;
};

// Re-encodes the picture as JPEG at quality 50, 49, ... down to 1 until the bytes fit within
// kSizeThreshold. onPass gets the pass number (1 for quality 50) before each encoding.
Optimized OptimizePicture(const QImage& picture, const std::function<void(int pass)>& onPass = {});

// The picture viewer's colour-depth text of a bit depth: 1 "2", 4 "16", 8 "256", 15 "32k",
// 16 "64k", 24 "24k", 32 "32k", other "Unknown".
QString ColourDepthText(int bitsPerPixel);

// "Orvane - Picture viewer <description>[<w>*<h>*<depth text>]".
QString ViewerCaption(const QString& description, int width, int height, int bitsPerPixel);

} // namespace folderpictures
