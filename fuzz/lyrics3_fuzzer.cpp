// Reads any bytes as the end of a file holding a Lyrics3 v2 block (with and without an ID3v1
// tag behind it) and checks that a rendered block reads back to the same bytes.
#include "tags/lyrics3/lyrics3_object.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (std::size_t id3v1Size : {std::size_t(0), std::size_t(128)}) {
        TLyrics3Object lyrics;
        if (!lyrics.ReadFromTail(ByteView(data, size), id3v1Size))
            continue;
        lyrics.SetTitle(lyrics.Title() + "x");
        const TLyrics3RenderResult first = lyrics.Render();
        if (!first.Ok || first.Bytes.empty())
            continue;
        TLyrics3Object again;
        if (!again.Read(first.Bytes))
            std::abort();
        again.SetTitle(again.Title());
        if (again.Render().Bytes != first.Bytes)
            std::abort();
    }
    return 0;
}
