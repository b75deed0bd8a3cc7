// Reads any bytes as an ID3v2 tag, renders what was read in both versions and checks that
// reading and rendering the result again gives the same bytes.
#include "tags/id3v2/id3v2_object.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TID32Object tag;
    tag.Read(ByteView(data, size), "fuzz.mp3");
    for (auto version : {TID32WriteVersion::Version3, TID32WriteVersion::Version4}) {
        const TID32RenderResult first = tag.Render(version, 8);
        if (!first.Ok || first.Bytes.empty())
            continue;
        TID32Object again;
        if (!again.Read(first.Bytes, "again.mp3") || again.HasDecodeErrors())
            std::abort();
        if (again.Render(version, 8).Bytes != first.Bytes)
            std::abort();
    }
    return 0;
}
