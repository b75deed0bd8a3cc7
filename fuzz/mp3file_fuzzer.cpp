// Treats any bytes as a whole audio file: loads every tag and the stream facts through the audio
// file object, then saves the file again and loads the result. Nothing may crash or read outside
// the data, and a saved file must load with the same values.
#include "tags/file/file_access.h"
#include "tags/mp3/mp3_object.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = "/tmp/orvane-fuzz-" + std::to_string(getpid()) + ".mp3";
    if (!writeWholeFile(path, ByteView(data, size)).ok())
        return 0;
    TMP3Object mp3;
    if (!mp3.LoadFromFile(path, true).ok())
        return 0;
    const std::string title = mp3.GetTitle();
    const std::string artist = mp3.GetArtist();
    mp3.GetTrack();
    mp3.GetGenre();
    mp3.GetComment();
    mp3.FileSizeText();
    if (!mp3.SaveFile(path, mp3.HasID3v2(), mp3.HasID3v1(), mp3.HasLyrics3()).ok())
        return 0;
    TMP3Object again;
    if (!again.LoadFromFile(path, false).ok())
        std::abort();
    if (again.GetArtist() != artist || again.GetTitle() != title)
        std::abort();
    return 0;
}
