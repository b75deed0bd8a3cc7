#pragma once

#include <QString>

class TRegObject;

// Where the catalogue lives, as the Preferences show it: the catalogue file of the program
// (SQLite) or a PostgreSQL server. Read with the defaults the connection uses; taken at the
// next start.
struct CatalogueConnection
{
    bool server = false;
    QString host = "localhost";
    int port = 5432;
    QString database = "orvane";
    QString user;
    QString password; // empty: the user's ~/.pgpass
};

CatalogueConnection ReadCatalogueConnection(const TRegObject& settings);
// The server's values are kept also when the file is chosen, for a later change back.
void WriteCatalogueConnection(TRegObject& settings, const CatalogueConnection& connection);
