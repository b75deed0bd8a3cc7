#pragma once

#include "catalogue/dm_orvane.h"

class TRegObject;

// The settings of a catalogue on a server, in the group of the data source names: "Catalogue
// Engine" ("sqlite", the default, or "postgresql"), "Server Host", "Server Port", "Server
// Database", "Server User" and "Server Password" (empty: the user's ~/.pgpass). The settings
// file is readable by its owner only.
namespace cataloguesettings {
inline constexpr char kGroup[] = "Preferences/Data";
inline constexpr char kEngine[] = "Catalogue Engine";
inline constexpr char kHost[] = "Server Host";
inline constexpr char kPort[] = "Server Port";
inline constexpr char kDatabase[] = "Server Database";
inline constexpr char kUser[] = "Server User";
inline constexpr char kPassword[] = "Server Password";
inline constexpr char kSqlite[] = "sqlite";
inline constexpr char kPostgresql[] = "postgresql";
} // namespace cataloguesettings

// The catalogue's connection settings as the settings store holds them.
CatalogueSettings ReadCatalogueSettings(const TRegObject& settings);

// SQLite has one, current file format: the catalogue always takes the newer data source, which
// the connection chooses for an engine major version above 3.
constexpr int kCatalogueEngineMajor = 4;

// The catalogue file the settings name (the newer data source).
QString DefaultCatalogueFile(const TRegObject& settings);
