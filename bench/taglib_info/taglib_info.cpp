// The peer of `orvane-cli info --json -r`: walks a folder in one process, reads the ID3v1 and
// ID3v2 tags and the audio properties (accurate) of every "*.mp3" with TagLib and prints them
// as a JSON array. Built only for the benchmark.
#include <taglib/id3v1tag.h>
#include <taglib/id3v2frame.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\')
            out += '\\', out += static_cast<char>(c);
        else if (c < 0x20) {
            // Six characters and the terminating null fit in 8 bytes.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else
            out += static_cast<char>(c);
    }
    return out + "\"";
}

// The true asks TagLib for UTF-8, which the JSON output needs; without it the result would be
// Latin-1.
std::string text(const TagLib::String& s)
{
    return quoted(s.to8Bit(true));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: taglib_info FOLDER\n");
        return 2;
    }
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[1])) {
        const std::string path = entry.path().string();
        if (entry.is_regular_file() && path.size() > 4 && path.ends_with(".mp3"))
            files.push_back(path);
    }
    // Directory iteration has no fixed order; sorting makes the output repeatable.
    std::sort(files.begin(), files.end());
    std::fputs("[", stdout);
    bool first = true;
    for (const std::string& path : files) {
        TagLib::MPEG::File file(path.c_str(), true, TagLib::AudioProperties::Accurate);
        // The comma goes before each object except the first, so none trails at the end, and an
        // empty folder still gives a valid empty array.
        std::string out = first ? "\n{" : ",\n{";
        first = false;
        out += "\"file\": " + quoted(path);
        // The pointer may be null when the file has no such tag; the key is then left out. The two
        // blocks below work the same way.
        if (auto* v2 = file.ID3v2Tag()) {
            out += ", \"id3v2\": {\"version\": " + std::to_string(v2->header()->majorVersion()) +
                   ", \"frames\": [";
            bool firstFrame = true;
            for (auto* frame : v2->frameList()) {
                out += firstFrame ? "" : ", ";
                firstFrame = false;
                out += "{\"id\": " +
                       quoted(std::string(frame->frameID().data(), frame->frameID().size())) +
                       ", \"text\": " + text(frame->toString()) + "}";
            }
            out += "]}";
        }
        if (auto* v1 = file.ID3v1Tag())
            out += ", \"id3v1\": {\"title\": " + text(v1->title()) + ", \"artist\": " +
                   text(v1->artist()) + ", \"album\": " + text(v1->album()) +
                   ", \"year\": " + std::to_string(v1->year()) +
                   ", \"track\": " + std::to_string(v1->track()) + "}";
        if (auto* p = file.audioProperties())
            out += ", \"mpeg\": {\"bitrate\": " + std::to_string(p->bitrate()) +
                   ", \"samplerate\": " + std::to_string(p->sampleRate()) +
                   ", \"duration_ms\": " + std::to_string(p->lengthInMilliseconds()) + "}";
        out += "}";
        // Writing after each file keeps just one file's text in memory.
        std::fwrite(out.data(), 1, out.size(), stdout);
    }
    std::fputs("\n]\n", stdout);
    return 0;
}
