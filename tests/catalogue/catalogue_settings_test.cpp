/*
 * Checks how the catalogue's engine and server are read, from a settings file and from a
 * connection text of key=value pairs. The first test writes settings through a TRegObject and
 * reads them back as CatalogueSettings. The second gives texts to CatalogueServer::Parse and looks
 * at the fields it fills or the reason it gives for refusing.
 */
#include "base/settings/reg_object.h"
#include "catalogue/catalogue_settings.h"
#include "catalogue/dm_orvane.h"
#include "support/test_home.h"

#include <gtest/gtest.h>

TEST(CatalogueSettings, TheEngineAndTheServerComeFromTheSettings)
{
    ScopedOrvaneHome home;
    TRegObject settings(home.path() + "orvane.ini");
    // Nothing has been written yet, so this is the default: without an engine setting the
    // catalogue is a file.
    EXPECT_EQ(ReadCatalogueSettings(settings).engine, CatalogueEngine::File);

    using namespace cataloguesettings;
    settings.WriteStringSetting(kGroup, kEngine, "PostgreSQL");
    settings.WriteStringSetting(kGroup, kHost, "music.lan");
    settings.WriteIntegerSetting(kGroup, kPort, 6543);
    settings.WriteStringSetting(kGroup, kDatabase, "shelf");
    settings.WriteStringSetting(kGroup, kUser, "anna");
    const CatalogueSettings read = ReadCatalogueSettings(settings);
    EXPECT_EQ(read.engine, CatalogueEngine::Server);
    EXPECT_EQ(read.server.host, "music.lan");
    EXPECT_EQ(read.server.port, 6543);
    EXPECT_EQ(read.server.database, "shelf");
    EXPECT_EQ(read.server.user, "anna");
    // No password in the settings: the client library reads ~/.pgpass.
    EXPECT_EQ(read.server.password, "");
    EXPECT_EQ(read.server.Describe(), "music.lan:6543/shelf (user anna)");
}

TEST(CatalogueSettings, ConnectionTextsAreReadOrRefusedWithTheReason)
{
    CatalogueServer server;
    QString error;
    // Quotes keep the space in "anna b" inside one value, and a backslash keeps the apostrophe in
    // "it's" from ending the value.
    ASSERT_TRUE(CatalogueServer::Parse(
        "host=10.0.0.2 port=5433 dbname=orvane user='anna b' password='it\\'s'", server, error))
        << error.toStdString();
    EXPECT_EQ(server.host, "10.0.0.2");
    EXPECT_EQ(server.port, 5433);
    EXPECT_EQ(server.database, "orvane");
    EXPECT_EQ(server.user, "anna b");
    EXPECT_EQ(server.password, "it's");
    // The description is meant for people to read, so the password must not show up in it.
    EXPECT_FALSE(server.Describe().contains("it's"));

    // Each text breaks a different rule, and the error must name the one it broke.
    const std::pair<const char*, const char*> refused[] = {
        {"host=h dbname=d port=eighty", "port"},
        {"host=h dbname=d sslmode=require; DROP", "Unknown connection key"},
        {"host=h", "names no database"},
        {"host=h dbname", "not a key=value pair"},
    };
    for (const auto& [text, says] : refused) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(CatalogueServer::Parse(text, server, error));
        EXPECT_TRUE(error.contains(says)) << error.toStdString();
    }
}
