#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

// One window window_shot photographs: its name, its picture's file name in docs/ and a function
// that makes it with sample content.
struct Shot
{
    QString name;
    QString file;
    std::function<std::unique_ptr<QWidget>()> make;
};

// A new folder for a sample's files, "Music-" and a random ending in the temp folder. The
// samples live as long as the program; their folders go with everything in them when it ends.
QString SampleMusicFolder();

// The windows of the tag editors (window_shot_editors.cpp).
std::vector<Shot> EditorShots();
// The windows of list making (window_shot_lists.cpp).
std::vector<Shot> ListShots();
// The windows of the batch tools (window_shot_batch_tools.cpp).
std::vector<Shot> BatchToolShots();
// The advanced tag editor and the Lyrics3 editor (window_shot_ate.cpp).
std::vector<Shot> AteShots();
// The Database Explorer (window_shot_catalogue.cpp).
std::vector<Shot> CatalogueShots();
// The rename wizard and the filename-to-tag wizard (window_shot_naming.cpp).
std::vector<Shot> NamingShots();
// The easy tag wizard and the CD database wizard (window_shot_album.cpp).
std::vector<Shot> AlbumShots();
// The Preferences dialog (window_shot_preferences.cpp).
std::vector<Shot> PreferencesShots();
// The text-encoding fix (window_shot_encoding.cpp).
std::vector<Shot> EncodingShots();
