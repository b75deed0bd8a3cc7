/*
 * Translates media codes to names and back by scanning one constant table of pairs. The
 * constructor also copies the names into a sorted list for display. The lookups don't use that
 * list, so its order has no effect on them.
 */
#include "tags/tables/media_object.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The array size must equal the number of pairs: with too few, the rest would be empty pairs,
// which would match an empty code and add a blank to Names(). CodeOfName compares the whole text,
// so respelling a name here stops the old spelling from being found.
constexpr std::array<std::pair<std::string_view, std::string_view>, 67> kMedia = {{
    {"MC", "Audio Cassette"},
    {"MC/4", "Audio Cassette (4.75 cm/s, Two Sided Cassette)"},
    {"MC/9", "Audio Cassette (9.5 cm/s)"},
    {"MC/I", "Audio Cassette (Type I Cassette (Ferric/Normal))"},
    {"MC/II", "Audio Cassette (Type II Cassette (Chrome))"},
    {"MC/III", "Audio Cassette (Type III Cassette (Ferric Chrome))"},
    {"MC/IV", "Audio Cassette (Type VI Cassette (Metal))"},
    {"CD", "CD"},
    {"CD/AA", "CD (AAD)"},
    {"CD/AD", "CD (ADD)"},
    {"CD/A", "CD (Analog Transfer)"},
    {"CD/DD", "CD (DDD)"},
    {"DAT", "DAT"},
    {"DAT/A", "DAT (Analog Transfer)"},
    {"DAT/2", "DAT (Mode 2, 32kHz/16bits, Linear)"},
    {"DAT/3", "DAT (Mode 3, 32kHz/12bits, Non-Linear, Low Speed)"},
    {"DAT/4", "DAT (Mode 4, 32kHz/12bits, 4 Channels)"},
    {"DAT/5", "DAT (Mode 5, 44.1kHz/16bits, Linear)"},
    {"DAT/6", "DAT (Mode 6, 44.1kHz/16bits, 'Wide Track Play)'"},
    {"DAT/1", "DAT (Standard, 48kHz/16bits, Linear)"},
    {"DCC", "DCC"},
    {"DCC/A", "DCC (Analog Transfer)"},
    {"DVD", "DVD"},
    {"DVD/A", "DVD (Analog Transfer)"},
    {"LD", "Laser Disc"},
    {"LD/A", "Laser Disc (Analog Transfer)"},
    {"MD", "Mini Disc"},
    {"MD/A", "Mini Disc (Analog Transfer)"},
    {"ANA", "Other Analog Media"},
    {"ANA/8CA", "Other Analog Media (8-Track Tape Cassette)"},
    {"ANA/WAC", "Other Analog Media (Wax Cylinder)"},
    {"DIG", "Other Digital Media"},
    {"DIG/A", "Other Digital Media (Analog Transfer)"},
    {"RAD", "Radio"},
    {"RAD/AM", "Radio (AM)"},
    {"RAD/FM", "Radio (FM)"},
    {"RAD/LW", "Radio (LW)"},
    {"RAD/MW", "Radio (MW)"},
    {"REE", "Reel"},
    {"REE/19", "Reel (19 cm/s)"},
    {"REE/38", "Reel (38 cm/s)"},
    {"REE/76", "Reel (76 cm/s)"},
    {"REE/9", "Reel (9.5 cm/s)"},
    {"REE/I", "Reel (Type I Cassette (Ferric/Normal))"},
    {"REE/II", "Reel (Type II Cassette (Chrome))"},
    {"REE/III", "Reel (Type III Cassette (Ferric Chrome))"},
    {"REE/IV", "Reel (Type VI Cassette (Metal))"},
    {"TEL", "Telephone"},
    {"TEL/I", "Telephone (ISDN)"},
    {"TV", "Television"},
    {"TV/NTSC", "Television (NTSC)"},
    {"TV/PAL", "Television (PAL)"},
    {"TV/SECAM", "Television (SECAM)"},
    {"TT", "Turntable Records"},
    {"TT/33", "Turntable Records (33.33 rpm)"},
    {"TT/45", "Turntable Records (45 rpm)"},
    {"TT/71", "Turntable Records (71.29 rpm)"},
    {"TT/76", "Turntable Records (76.59 rpm)"},
    {"TT/78", "Turntable Records (78.26 rpm)"},
    {"TT/80", "Turntable Records (80 rpm)"},
    {"VID", "Video"},
    {"VID/BETA", "Video (BETAMAX)"},
    {"VID/NTSC", "Video (NTSC)"},
    {"VID/PAL", "Video (PAL)"},
    {"VID/SVHS", "Video (S-VHS)"},
    {"VID/SECAM", "Video (SECAM)"},
    {"VID/VHS", "Video (VHS)"},
}};

// Changes only A to Z, whatever the locale; other bytes pass through, so letters outside ASCII
// must match exactly.
char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    // The sizes must be compared first, because this form of std::equal reads as many characters
    // from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

TMediaObject::TMediaObject()
{
    for (const auto& [code, name] : kMedia)
        m_sortedNames.emplace_back(name);
    // Keeps Names() in order even when pairs are added to kMedia elsewhere. The comparison goes by
    // byte value, so capitals come before small letters and "CD" before "CD (AAD)".
    std::sort(m_sortedNames.begin(), m_sortedNames.end());
}

std::string TMediaObject::NameOfCode(std::string_view code) const
{
    // The whole code has to match: "cd/dd" gives "CD (DDD)", but an unlisted code such as "CD/XX"
    // gives an empty text and does not fall back to "CD".
    for (const auto& [c, name] : kMedia)
        if (equalsIgnoringCase(c, code))
            return std::string(name);
    return {};
}

std::string TMediaObject::CodeOfName(std::string_view name) const
{
    // The names in the table are all different, so a name obtained from NameOfCode leads back to
    // its own code. The result has the table's spelling: "cd (ddd)" gives "CD/DD".
    for (const auto& [code, n] : kMedia)
        if (equalsIgnoringCase(n, name))
            return std::string(code);
    return {};
}
