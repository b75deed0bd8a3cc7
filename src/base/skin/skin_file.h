#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A skin file (".skn"): 3 unused bytes, 3 more unused bytes, the skin's name up to and including
// a 0 byte, then 17 complete BMP files, each as long as its own header says; runs of 0 bytes
// between two pictures are skipped.
struct SkinFileContent
{
    QString name;
    QList<QByteArray> pictures; // the 17 BMP files, in file order
};

struct SkinFileResult
{
    bool ok = false;
    QString error; // the reason a file could not be read, for the user
    SkinFileContent content;
};

inline constexpr int kSkinPictureCount = 17;

SkinFileResult ParseSkinFile(const QByteArray& bytes);
SkinFileResult ReadSkinFile(const QString& path);

// The bytes of a skin file holding the name (Latin-1) and the pictures (BMP files).
QByteArray RenderSkinFile(const QString& name, const QList<QByteArray>& pictures);
