#pragma once

#include "catalogue/dm_orvane.h"

class TRegObject;

// The catalogue's connection settings as the settings store holds them.
CatalogueSettings ReadCatalogueSettings(const TRegObject& settings);

// SQLite has one, current file format: the catalogue always takes the newer data source, which
// the connection chooses for an engine major version above 3.
constexpr int kCatalogueEngineMajor = 4;

// The catalogue file the settings name (the newer data source).
QString DefaultCatalogueFile(const TRegObject& settings);
