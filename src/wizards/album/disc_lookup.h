#pragma once

#include "base/batch/result.h"
#include "disc_info.h"
#include "disc_toc.h"
#include "lookup_settings.h"

#include <QUrl>
#include <memory>
#include <vector>

// What a lookup found: the matching discs (none when the service knows the TOC not), or a
// failure with the reason.
struct LookupOutcome {
    Result result;
    std::vector<DiscInfo> discs;
    QString service;
};

// A client of one CD database.
class DiscLookupClient
{
public:
    virtual ~DiscLookupClient() = default;
    virtual QString Name() const = 0;
    virtual LookupOutcome Lookup(const DiscToc& toc) = 0;
};

// The cddb.cgi protocol over HTTP: "cddb query" with the disc id and TOC, then "cddb read" of
// each entry found (the first ten).
class CddbClient : public DiscLookupClient
{
public:
    explicit CddbClient(LookupSettings settings) : m_settings(std::move(settings)) {}
    QString Name() const override { return "CDDB"; }
    LookupOutcome Lookup(const DiscToc& toc) override;

    // The cddb.cgi address of a command such as "cddb query ...".
    QUrl CommandUrl(const QString& command) const;

private:
    LookupSettings m_settings;
};

// The MusicBrainz web service's discid lookup. A TOC rebuilt from file lengths never matches a
// disc id, so it is looked up by TOC alone (the service's fuzzy search); a disc read in a drive
// is looked up by its id with the TOC as the fallback. At most one request per second leaves
// the program, as the service asks.
class MusicBrainzClient : public DiscLookupClient
{
public:
    explicit MusicBrainzClient(LookupSettings settings) : m_settings(std::move(settings)) {}
    QString Name() const override { return "MusicBrainz"; }
    LookupOutcome Lookup(const DiscToc& toc) override;

    QUrl LookupUrl(const DiscToc& toc) const;

private:
    LookupSettings m_settings;
};

std::unique_ptr<DiscLookupClient> MakeLookupClient(LookupSettings::Service service,
                                                   const LookupSettings& settings);

// Looks the TOC up with the chosen service and, when it finds nothing, with the other.
LookupOutcome LookupWithFallback(const DiscToc& toc, const LookupSettings& settings);

// The text the wizard and the command line show for a disc in a list of matches.
QString DiscSummary(const DiscInfo& disc);

QByteArray LookupUserAgent(const LookupSettings& settings);
