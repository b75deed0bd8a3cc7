/*
 * Answers questions about frame ids from fixed tables: whether an id is known, may repeat or holds
 * text, where it is written, and what a version 2 id is called later. Membership tests turn ids
 * into integers and search sorted copies of the tables, while write order and version 2 names use
 * linear searches on the text. The tables are independent, so a new id has to be entered in each
 * one that applies to it.
 */
#include "tags/id3v2/id3v2_frame_ids.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace id3v2ids {
namespace {

// Need not be in alphabetical order, since IsKnownID searches a sorted copy. Adding an id here
// also makes TID32Object::AddFrame keep only one frame of it, unless the id is in kListKinds or
// exempted there.
const std::vector<std::string> kKnownIDs = {
    "AENC", "ASPI", "APIC", "COMM", "COMR", "ENCR", "EQU2", "ETCO", "GEOB", "GRID", "LINK",
    "MCDI", "MLLT", "OWNE", "PRIV", "PCNT", "POPM", "POSS", "RBUF", "RVA2", "RVRB", "SEEK",
    "SIGN", "SYLT", "SYTC", "TALB", "TBPM", "TCOM", "TCON", "TCOP", "TDEN", "TDLY", "TDOR",
    "TDRC", "TDRL", "TDTG", "TENC", "TEXT", "TFEA", "TFLT", "TIPL", "TIT1", "TIT2", "TIT3",
    "TKEY", "TLAN", "TLEN", "TMCL", "TMED", "TMOO", "TOAL", "TOFN", "TOLY", "TOPE", "TOWN",
    "TPE1", "TPE2", "TPE3", "TPE4", "TPOS", "TPRO", "TPUB", "TRCK", "TRSN", "TRSO", "TSOA",
    "TSOP", "TSOT", "TSRC", "TSSE", "TSST", "TSTU", "TXXX", "UFID", "USER", "USLT", "WCOM",
    "WCOP", "WOAF", "WOAR", "WOAS", "WORS", "WPAY", "WPUB", "WXXX"};

// Matters only for ids that are also in kKnownIDs: frames with other ids are appended without a
// duplicate check anyway.
constexpr std::array<std::string_view, 20> kListKinds = {
    "AENC", "APIC", "ASPI", "COMM", "COMR", "ENCR", "EQU2", "GEOB", "GRID", "LINK",
    "PRIV", "POPM", "SEEK", "SIGN", "SYLT", "TXXX", "UFID", "USER", "USLT", "WXXX"};

// Version 3 forms written in compatible mode sit where their version 4 frame would.
const std::vector<std::string_view> kWriteOrder = {
    "AENC", "APIC", "ASPI", "COMM", "COMR", "ENCR", "EQU2", "ETCO", "GEOB", "GRID", "LINK", "MCDI",
    "MLLT", "OWNE", "PCNT", "POPM", "POSS", "PRIV", "RBUF", "RVA2", "RVRB", "SEEK", "SIGN", "SYLT",
    "SYTC", "TALB", "TBPM", "TCOM", "TCON", "TCOP", "TDEN", "TDLY", "TDOR", "TDRC", "TYER", "TDAT",
    "TIME", "TRDA", "TDRL", "TDTG", "TENC", "TEXT", "TFEA", "TFLT", "TIPL", "IPLS", "TIT1", "TIT2",
    "TIT3", "TKEY", "TLAN", "TLEN", "TMCL", "TMED", "TMOO", "TOAL", "TOFN", "TOLY", "TOPE", "TORY",
    "TOWN", "TPE1", "TPE2", "TPE3", "TPE4", "TPOS", "TPRO", "TPUB", "TRCK", "TRSN", "TRSO", "TSOA",
    "TSOP", "TSOT", "TSRC", "TSSE", "TSST", "TSTU", "TXXX", "UFID", "USER", "USLT", "WCOM", "WCOP",
    "WOAF", "WOAR", "WOAS", "WORS", "WPAY", "WPUB", "WXXX"};

// Some targets are version 3 names outside kKnownIDs, such as TYER, TDAT and EQUA; the reader
// decides afterwards what becomes of them. The array size must equal the number of rows, because
// spare slots would hold empty names that match an empty id.
constexpr std::array<std::pair<std::string_view, std::string_view>, 76> kVersion22 = {{
    {"BUF", "RBUF"}, {"CNT", "PCNT"}, {"COM", "COMM"}, {"CRA", "AENC"}, {"ETC", "ETCO"},
    {"EQU", "EQUA"}, {"GEO", "GEOB"}, {"IPL", "TIPL"}, {"LNK", "LINK"}, {"MCI", "MCDI"},
    {"MLL", "MLLT"}, {"PIC", "APIC"}, {"POP", "POPM"}, {"REV", "RVRB"}, {"RVA", "RVAD"},
    {"SLT", "SYLT"}, {"STC", "SYTC"}, {"TAL", "TALB"}, {"TBP", "TBPM"}, {"TCM", "TCOM"},
    {"TCO", "TCON"}, {"TCR", "TCOP"}, {"TDA", "TDAT"}, {"TDY", "TDLY"}, {"TEN", "TENC"},
    {"TFT", "TFLT"}, {"TIM", "TIME"}, {"TKE", "TKEY"}, {"TLA", "TLAN"}, {"TLE", "TLEN"},
    {"TMT", "TMED"}, {"TOA", "TOPE"}, {"TOF", "TOFN"}, {"TOL", "TOLY"}, {"TOR", "TORY"},
    {"TOT", "TOAL"}, {"TP1", "TPE1"}, {"TP2", "TPE2"}, {"TP3", "TPE3"}, {"TP4", "TPE4"},
    {"TPA", "TPOS"}, {"TPB", "TPUB"}, {"TRC", "TSRC"}, {"TRD", "TRDA"}, {"TRK", "TRCK"},
    {"TSI", "TSIZ"}, {"TSS", "TSSE"}, {"TT1", "TIT1"}, {"TT2", "TIT2"}, {"TT3", "TIT3"},
    {"TXT", "TEXT"}, {"TXX", "TXXX"}, {"TYE", "TYER"}, {"UFI", "UFID"}, {"ULT", "USLT"},
    {"WAF", "WOAF"}, {"WAR", "WOAR"}, {"WAS", "WOAS"}, {"WCM", "WCOM"}, {"WCP", "WCOP"},
    {"WPB", "WPUB"}, {"WXX", "WXXX"}, {"TCP", "TCMP"}, {"TST", "TSOT"}, {"TSA", "TSOA"},
    {"TSP", "TSOP"}, {"TS2", "TSO2"}, {"TSC", "TSOC"}, {"GP1", "GRP1"}, {"MVN", "MVNM"},
    {"MVI", "MVIN"}, {"PCS", "PCST"}, {"TDS", "TDES"}, {"TID", "TGID"}, {"WFD", "WFED"},
    {"TKW", "TKWD"},
}};

// Four-character ids as one number, so lookups compare integers (0 for other lengths).
std::uint32_t keyOf(std::string_view id)
{
    // 0 serves as "no key", which contains() rejects. A normal id packs its first character
    // highest: "TIT2" becomes 0x54495432.
    if (id.size() != 4)
        return 0;
    return std::uint32_t(std::uint8_t(id[0])) << 24 | std::uint32_t(std::uint8_t(id[1])) << 16 |
           std::uint32_t(std::uint8_t(id[2])) << 8 | std::uint8_t(id[3]);
}

// A template because the tables differ in container and string type. The sort is what makes the
// binary search in contains() valid.
template <class List> std::vector<std::uint32_t> sortedKeys(const List& ids)
{
    std::vector<std::uint32_t> keys;
    for (const auto& id : ids)
        keys.push_back(keyOf(id));
    std::sort(keys.begin(), keys.end());
    return keys;
}

bool contains(const std::vector<std::uint32_t>& keys, std::string_view id)
{
    std::uint32_t key = keyOf(id);
    return key != 0 && std::binary_search(keys.begin(), keys.end(), key);
}

} // namespace

const std::vector<std::string>& KnownIDs()
{
    return kKnownIDs;
}

bool IsKnownID(std::string_view id)
{
    // Built once, on the first call, so kKnownIDs must already be constructed by then.
    static const std::vector<std::uint32_t> keys = sortedKeys(kKnownIDs);
    return contains(keys, id);
}

bool IsListKind(std::string_view id)
{
    static const std::vector<std::uint32_t> keys = sortedKeys(kListKinds);
    return contains(keys, id);
}

bool IsTextFrameID(std::string_view id)
{
    if (id.size() != 4)
        return false;
    // Known text ids such as TIT2 also pass, so a caller that wants only the unknown ones checks
    // IsKnownID first. TXXX is excluded because its body carries a description besides the value.
    if (id[0] == 'T')
        return id != "TXXX";
    return id == "GRP1" || id == "MVNM" || id == "MVIN";
}

int WriteOrderOf(std::string_view id)
{
    // An id that is not found yields the table's length. Unlisted ids therefore tie, and only a
    // stable sort keeps their relative order.
    auto it = std::find(kWriteOrder.begin(), kWriteOrder.end(), id);
    return static_cast<int>(it - kWriteOrder.begin());
}

std::string FromVersion22(std::string_view id)
{
    // The match is exact and case-sensitive: "TT2" gives "TIT2", "tt2" gives an empty string.
    for (const auto& [old, now] : kVersion22)
        if (old == id)
            return std::string(now);
    return {};
}

} // namespace id3v2ids
