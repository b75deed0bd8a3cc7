// Prints the ID3v2 frames of an MPEG file as TagLib reads them, one line per frame:
// the id and its fields separated by tabs. Line breaks inside texts print as \n and \r,
// several values of a text frame are joined by "|". The first line is "version" and the
// tag's major version. Used by the interop tests to check what we write. With --v1 it prints
// the ID3v1 tag instead, one "field\tvalue" line per field (year and track as numbers, 0 for
// none).
#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/ownershipframe.h>
#include <taglib/popularimeterframe.h>
#include <taglib/textidentificationframe.h>
#include <taglib/unknownframe.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/urllinkframe.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

// Turns a parsed tag into text that a test can compare line by line. main picks the ID3v1 or the
// ID3v2 path from the arguments; both pass titles, descriptions and the like through escaped, so a
// tab or line break inside a value cannot pass for a separator. joined builds on escaped for
// lists, and hex shows the bytes of frames TagLib leaves unparsed. Messages go to standard error,
// with exit code 1 for a missing tag and 2 for wrong arguments.
std::string escaped(const TagLib::String& text)
{
    std::string out;
    // to8Bit(true) gives UTF-8, where the bytes of a multi-byte character are all 0x80 or above,
    // so testing byte by byte cannot split a character.
    for (char c : text.to8Bit(true)) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out;
}

std::string joined(const TagLib::StringList& values)
{
    std::string out;
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it != values.begin())
            out += "|";
        out += escaped(*it);
    }
    return out;
}

std::string hex(const TagLib::ByteVector& data)
{
    std::string out;
    char b[3];
    // unsigned char matters: where char is signed, byte 0x80 would be widened to ffffff80 and cut
    // to ff by the buffer, which holds two digits and the terminator.
    for (unsigned char c : data) {
        std::snprintf(b, sizeof b, "%02x", c);
        out += b;
    }
    return out;
}

int dumpVersion1(const char* path)
{
    TagLib::MPEG::File file(path, false);
    // ID3v1Tag() may return null when the file has no such tag, so this check has to come before
    // the tag is used.
    if (!file.isValid() || !file.hasID3v1Tag()) {
        std::cerr << "no ID3v1 tag\n";
        return 1;
    }
    TagLib::ID3v1::Tag* tag = file.ID3v1Tag();
    std::cout << "title\t" << escaped(tag->title()) << "\n"
              << "artist\t" << escaped(tag->artist()) << "\n"
              << "album\t" << escaped(tag->album()) << "\n"
              << "year\t" << tag->year() << "\n"
              << "comment\t" << escaped(tag->comment()) << "\n"
              << "track\t" << tag->track() << "\n"
              << "genre\t" << escaped(tag->genre()) << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--v1")
        return dumpVersion1(argv[2]);
    if (argc != 2) {
        std::cerr << "usage: taglib_dump [--v1] FILE\n";
        return 2;
    }
    TagLib::MPEG::File file(argv[1], false);
    if (!file.isValid() || !file.hasID3v2Tag()) {
        std::cerr << "no ID3v2 tag\n";
        return 1;
    }
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag();
    std::cout << "version\t" << tag->header()->majorVersion() << "\n";
    for (auto* frame : tag->frameList()) {
        const std::string id(frame->frameID().data(), frame->frameID().size());
        std::cout << id;
        using namespace TagLib::ID3v2;
        // The order of the casts matters: UserTextIdentificationFrame derives from
        // TextIdentificationFrame, and UserUrlLinkFrame from UrlLinkFrame, so the derived class is
        // tried first. The other way round, their descriptions would no longer get a column of
        // their own.
        if (auto* f = dynamic_cast<UserTextIdentificationFrame*>(frame)) {
            TagLib::StringList values = f->fieldList();
            // TagLib lists the description as the first field. With the fields MOOD, calm and
            // slow, MOOD is removed here and the line ends in MOOD, a tab and calm|slow. Erasing
            // from an empty list would be invalid, hence the check.
            if (!values.isEmpty())
                values.erase(values.begin());
            std::cout << "\t" << escaped(f->description()) << "\t" << joined(values);
        } else if (auto* f = dynamic_cast<TextIdentificationFrame*>(frame)) {
            std::cout << "\t" << joined(f->fieldList());
        } else if (auto* f = dynamic_cast<CommentsFrame*>(frame)) {
            std::cout << "\t" << std::string(f->language().data(), f->language().size()) << "\t"
                      << escaped(f->description()) << "\t" << escaped(f->text());
        } else if (auto* f = dynamic_cast<UnsynchronizedLyricsFrame*>(frame)) {
            std::cout << "\t" << std::string(f->language().data(), f->language().size()) << "\t"
                      << escaped(f->description()) << "\t" << escaped(f->text());
        } else if (auto* f = dynamic_cast<AttachedPictureFrame*>(frame)) {
            // The type is printed as its number and the picture only as its size in bytes, which
            // keeps image data out of the output.
            std::cout << "\t" << escaped(f->mimeType()) << "\t" << int(f->type()) << "\t"
                      << escaped(f->description()) << "\t" << f->picture().size();
        } else if (auto* f = dynamic_cast<UserUrlLinkFrame*>(frame)) {
            std::cout << "\t" << escaped(f->description()) << "\t" << escaped(f->url());
        } else if (auto* f = dynamic_cast<UrlLinkFrame*>(frame)) {
            std::cout << "\t" << escaped(f->url());
        } else if (auto* f = dynamic_cast<PopularimeterFrame*>(frame)) {
            std::cout << "\t" << escaped(f->email()) << "\t" << f->rating() << "\t" << f->counter();
        } else if (auto* f = dynamic_cast<OwnershipFrame*>(frame)) {
            std::cout << "\t" << escaped(f->pricePaid()) << "\t" << escaped(f->datePurchased())
                      << "\t" << escaped(f->seller());
        } else if (auto* f = dynamic_cast<UnknownFrame*>(frame)) {
            std::cout << "\t" << hex(f->data());
        } else {
            // Frame classes without a branch of their own still give a line, with TagLib's own
            // text for the frame.
            std::cout << "\t" << escaped(frame->toString());
        }
        std::cout << "\n";
    }
    return 0;
}
