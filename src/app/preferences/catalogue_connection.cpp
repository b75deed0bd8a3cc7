/*
 * Loads and saves the catalogue connection as one struct, using the setting names and engine names
 * from cataloguesettings. Both functions must use the same keys, or a saved value would not be
 * read back.
 */
#include "app/preferences/catalogue_connection.h"

#include "base/settings/reg_object.h"
#include "catalogue/catalogue_settings.h"

CatalogueConnection ReadCatalogueConnection(const TRegObject& settings)
{
    using namespace cataloguesettings;
    // The new struct already holds the defaults from its member initialisers, and each read below
    // passes its own field as the fallback.
    CatalogueConnection c;
    // Spaces around the engine name and its case do not matter; a name other than kPostgresql
    // means the catalogue file.
    c.server = settings.ReadStringSetting(kGroup, kEngine, kSqlite)
                   .trimmed()
                   .compare(kPostgresql, Qt::CaseInsensitive) == 0;
    c.host = settings.ReadStringSetting(kGroup, kHost, c.host);
    c.port = settings.ReadIntegerSetting(kGroup, kPort, c.port);
    c.database = settings.ReadStringSetting(kGroup, kDatabase, c.database);
    c.user = settings.ReadStringSetting(kGroup, kUser, c.user);
    c.password = settings.ReadStringSetting(kGroup, kPassword, c.password);
    return c;
}

void WriteCatalogueConnection(TRegObject& settings, const CatalogueConnection& c)
{
    using namespace cataloguesettings;
    settings.WriteStringSetting(kGroup, kEngine, c.server ? kPostgresql : kSqlite);
    settings.WriteStringSetting(kGroup, kHost, c.host);
    settings.WriteIntegerSetting(kGroup, kPort, c.port);
    settings.WriteStringSetting(kGroup, kDatabase, c.database);
    settings.WriteStringSetting(kGroup, kUser, c.user);
    settings.WriteStringSetting(kGroup, kPassword, c.password);
}
