#include "tags/id3v2/id3v2_frame_factory.h"

#include "tags/id3v2/frames/bpm_frame.h"
#include "tags/id3v2/frames/comment_frame.h"
#include "tags/id3v2/frames/commercial_frame.h"
#include "tags/id3v2/frames/date_ext_frame.h"
#include "tags/id3v2/frames/date_frames.h"
#include "tags/id3v2/frames/genre_frame.h"
#include "tags/id3v2/frames/lyrics_frame.h"
#include "tags/id3v2/frames/media_frame.h"
#include "tags/id3v2/frames/ownership_frame.h"
#include "tags/id3v2/frames/picture_frame.h"
#include "tags/id3v2/frames/play_counter_frame.h"
#include "tags/id3v2/frames/popularimeter_frame.h"
#include "tags/id3v2/frames/terms_frame.h"
#include "tags/id3v2/frames/text_frame.h"
#include "tags/id3v2/frames/track_frame.h"
#include "tags/id3v2/frames/undefined_frame.h"
#include "tags/id3v2/frames/url_frames.h"
#include "tags/id3v2/frames/user_text_frame.h"
#include "tags/id3v2/id3v2_frame_ids.h"

namespace id3v2factory {

std::unique_ptr<TID32Frame> CreateFrame(std::string_view id)
{
    const std::string name(id);
    if (!id3v2ids::IsKnownID(id) && name != "TORY")
        return std::make_unique<TUndefinedFrame>(name);
    if (name == "TRCK" || name == "TPOS")
        return std::make_unique<TTxtTrackFrame>(name);
    if (name == "TBPM")
        return std::make_unique<TTxtBPMFrame>(name);
    if (name == "TDEN")
        return std::make_unique<TTxtDateFrame>(name);
    if (name == "TDOR" || name == "TDRC" || name == "TDRL")
        return std::make_unique<TTxtDateFrame2>(name);
    if (name == "TDTG")
        return std::make_unique<TTxtDateExtFrame>(name);
    if (name == "TCON")
        return std::make_unique<TTCONFrame>(name);
    if (name == "TMED")
        return std::make_unique<TTxtMEDFrame>(name);
    if (name == "TXXX")
        return std::make_unique<TTXXXFrame>(name);
    if (name == "WXXX")
        return std::make_unique<TWXXXFrame>(name);
    if (name == "COMM")
        return std::make_unique<TCOMMFrame>(name);
    if (name == "USLT")
        return std::make_unique<TUSLTFrame>(name);
    if (name == "USER")
        return std::make_unique<TUSERFrame>(name);
    if (name == "APIC")
        return std::make_unique<TAPICFrame>(name);
    if (name == "POPM")
        return std::make_unique<TPOPMFrame>(name);
    if (name == "PCNT")
        return std::make_unique<TPCNTFrame>(name);
    if (name == "OWNE")
        return std::make_unique<TOWNEFrame>(name);
    if (name == "COMR")
        return std::make_unique<TCOMRFrame>(name);
    if (name[0] == 'T')
        return std::make_unique<TTxtFrame>(name);
    if (name[0] == 'W')
        return std::make_unique<TWebFrame>(name);
    return std::make_unique<TUndefinedFrame>(name);
}

} // namespace id3v2factory
