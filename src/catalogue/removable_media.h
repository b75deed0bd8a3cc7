#pragma once

#include <QString>

// Records whose files lie on removable media (a disc, a stick) are found again when the medium
// is mounted at one of the two folders the settings name ("Removable Media 1" and "2").
namespace removablemedia {

// 1 or 2 when the file lies below that medium's folder, 0 otherwise.
int MediumOf(const QString& file, const QString& medium1, const QString& medium2);
// The file as it would lie below another medium's folder.
QString OnMedium(const QString& file, const QString& fromFolder, const QString& toFolder);

} // namespace removablemedia
