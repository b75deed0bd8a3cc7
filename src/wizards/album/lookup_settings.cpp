/*
 * Moves the lookup settings between the settings store and a LookupSettings value. Read starts
 * from the struct's defaults and passes each one as the fallback for its key, so the defaults are
 * kept in one place, the header.
 */
#include "lookup_settings.h"

#include "base/settings/reg_object.h"
#include "base/settings/settings_options.h"

namespace {
const char* const kGroup = ORVANE_GROUP_CDDB;
}

LookupSettings LookupSettings::Read(const TRegObject& settings)
{
    LookupSettings s;
    // Case does not matter, and any value other than "cddb" selects MusicBrainz.
    s.service = settings.ReadStringSetting(kGroup, "Service", "musicbrainz").toLower() == "cddb"
                    ? Service::Cddb
                    : Service::MusicBrainz;
    s.cddbServer = settings.ReadStringSetting(kGroup, "CDDB Server", s.cddbServer);
    s.cddbPort = settings.ReadIntegerSetting(kGroup, "CDDB Port", s.cddbPort);
    s.cddbPath = settings.ReadStringSetting(kGroup, "CDDB Path", s.cddbPath);
    s.musicBrainzUrl = settings.ReadStringSetting(kGroup, "MusicBrainz Server", s.musicBrainzUrl);
    // Never below 100 ms: a stored 0 or negative number becomes 100.
    s.timeoutMs = std::max(100, settings.ReadIntegerSetting(kGroup, "Timeout (ms)", s.timeoutMs));
    s.email = settings.ReadStringSetting(ORVANE_GROUP_USER, "EMail", s.email);
    return s;
}

void LookupSettings::Write(TRegObject& settings) const
{
    settings.WriteStringSetting(kGroup, "Service",
                                service == Service::Cddb ? "cddb" : "musicbrainz");
    // The e-mail address is read from the user group but not written back here, and maxReplyBytes
    // is not stored at all.
    settings.WriteStringSetting(kGroup, "CDDB Server", cddbServer);
    settings.WriteIntegerSetting(kGroup, "CDDB Port", cddbPort);
    settings.WriteStringSetting(kGroup, "CDDB Path", cddbPath);
    settings.WriteStringSetting(kGroup, "MusicBrainz Server", musicBrainzUrl);
    settings.WriteIntegerSetting(kGroup, "Timeout (ms)", timeoutMs);
}

QString ServiceName(LookupSettings::Service service)
{
    return service == LookupSettings::Service::Cddb ? "CDDB" : "MusicBrainz";
}
