#pragma once

#include <QString>
#include <QStringList>

// The name of the deepest folder holding all the given folders (each with a trailing "/"):
// "Rock" for rows of "/music/Rock/" alone, "music" for "/music/Rock/" and "/music/Jazz/",
// "/" when they share only the root; empty for no folders.
QString CommonFolderName(const QStringList& folders);
