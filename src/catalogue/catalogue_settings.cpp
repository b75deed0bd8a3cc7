#include "catalogue/catalogue_settings.h"

#include "base/settings/reg_object.h"

CatalogueSettings ReadCatalogueSettings(const TRegObject& settings)
{
    CatalogueSettings s;
    s.dsn = settings.GetDataSourceName();
    s.dsn97 = settings.GetDataSourceName97();
    s.password = settings.GetDatabasePassword();
    return s;
}

QString DefaultCatalogueFile(const TRegObject& settings)
{
    return TdmOrvane::DatabaseFileForSource(settings.GetDataSourceName());
}
