/*
 * Reads the catalogue's connection settings from the settings store and names the catalogue file
 * they point to.
 */
#include "catalogue/catalogue_settings.h"

#include "base/settings/reg_object.h"

CatalogueSettings ReadCatalogueSettings(const TRegObject& settings)
{
    CatalogueSettings s;
    s.dsn = settings.GetDataSourceName();
    s.dsn97 = settings.GetDataSourceName97();
    s.password = settings.GetDatabasePassword();
    using namespace cataloguesettings;
    // Blanks and case do not matter, so " PostgreSQL " selects the server. Any other text returns
    // early with the engine and server fields at their defaults; the file sources are filled in
    // either way.
    const QString engine = settings.ReadStringSetting(kGroup, kEngine, kSqlite).trimmed();
    if (engine.compare(kPostgresql, Qt::CaseInsensitive) != 0)
        return s;
    s.engine = CatalogueEngine::Server;
    s.server.host = settings.ReadStringSetting(kGroup, kHost, "localhost");
    s.server.port = settings.ReadIntegerSetting(kGroup, kPort, 5432);
    s.server.database = settings.ReadStringSetting(kGroup, kDatabase, "orvane");
    s.server.user = settings.ReadStringSetting(kGroup, kUser, "");
    s.server.password = settings.ReadStringSetting(kGroup, kPassword, "");
    return s;
}

QString DefaultCatalogueFile(const TRegObject& settings)
{
    return TdmOrvane::DatabaseFileForSource(settings.GetDataSourceName());
}
