#pragma once

#include "tags/toolkit/bytes.h"

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TID32Frame;
class TID32Object;

// What the frames of a tag become when it is written as the other version. Versions 3 and 4
// name some things differently; a frame the target version has no place for is carried over as
// its counterpart, kept as a TXXX frame, or dropped:
//
//   version 4 frame            in a version 3 tag
//   TDRC                       TYER, TDAT, TIME (TRDA when it holds no year)
//   TDOR                       TORY (TXXX "ORIGINALRELEASETIME" when it holds no year)
//   TIPL, TMCL                 one IPLS with the pairs of both
//   TDRL TDEN TDTG             TXXX "RELEASETIME", "ENCODINGTIME", "TAGGINGTIME"
//   TMOO TPRO TSST             TXXX "MOOD", "PRODUCEDNOTICE", "SETSUBTITLE"
//   ASPI EQU2 RVA2 SEEK SIGN   dropped (binary, tied to the version 4 layout or the audio)
//
//   version 3 frame            in a version 4 tag
//   TYER, TDAT, TIME           TDRC (a TDAT or TIME without a year stays as it is)
//   TORY                       TDOR
//   IPLS                       TIPL
//   TRDA                       TXXX "RECORDINGDATES"
//   EQUA RVAD TSIZ             dropped
//
// A TXXX frame is valid in both versions and stays as it is; the audio file object reads one of
// the names above as the frame it stands for. Text frames that both versions lack in their lists
// but every reader takes (TSOA, TSOP, TSOT, TSO2, TCMP...) are kept. Re-encoding texts and
// joining values is the frames' own job.
class TID32VersionForms
{
public:
    // The rendered frames (header and body) that stand for one frame.
    using Rendered = std::vector<std::pair<std::string, ByteVector>>;
    enum class Kind { Keep, Replace, Drop };
    struct Form
    {
        Kind kind = Kind::Keep;
        Rendered frames; // for Replace
    };

    TID32VersionForms(const TID32Object& tag, int majorVersion);

    // The TXXX description under which a version 3 tag keeps a version 4 frame ("RELEASETIME"
    // for TDRL), or empty when the id has none.
    static std::string UserTextDescriptionOf(std::string_view id);

    // How frame goes into the tag being written. Call once per frame, in tag order.
    Form FormOf(const TID32Frame& frame);

private:
    Form version3Form(const TID32Frame& frame);
    Form version4Form(const TID32Frame& frame);
    // A TXXX frame with the description. A TXXX the tag has with that description already
    // wins, unless the frame it would come from was changed since it was read.
    Form userText(const std::string& description, const std::string& value) const;
    bool hasUserText(const std::string& description) const;
    bool hasWritable(const char* id) const;

    const TID32Object& m_tag;
    int m_version;
    std::string m_joinedDate;                  // version 4: TDRC joined with TDAT and TIME
    std::set<std::string> m_superseded;        // version 4: version 3 frames the new dates replace
    bool m_peopleWritten = false;              // the one people list (IPLS, or TIPL) is out
    std::set<std::string> m_replacedUserTexts; // version 3: TXXX descriptions set anew
};
