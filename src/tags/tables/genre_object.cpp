/*
 * Translates genre indexes to names and back, with a name's position in the table as its index.
 * The literals are copied once into a vector of strings, and each object holds a reference to that
 * vector. Finding a name is a linear scan that ignores letter case.
 */
#include "tags/tables/genre_object.h"

#include <array>
#include <cctype>

namespace {

// Order matters: "Blues" is 0 and "Rock" is 17, so inserting, removing or sorting entries would
// change what stored indexes mean. The array size must stay in step with MaxIndex(), and an
// initialiser shorter than that size would leave null pointers that table() cannot turn into
// strings.
const std::array<const char*, 148> kGenreNames = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz",
    "Metal", "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno",
    "Industrial", "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno",
    "Ambient", "Trip-Hop", "Vocal", "Jazz+Funk", "Fusion", "Trance", "Classical", "Instrumental",
    "Acid", "House", "Game", "Sound Clip", "Gospel", "Noise", "Alt. Rock", "Bass", "Soul", "Punk",
    "Space", "Meditative", "Instrumental Pop", "Instrumental Rock", "Ethnic", "Gothic",
    "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk", "Eurodance", "Dream",
    "Southern Rock", "Comedy", "Cult", "Gangsta", "Top 40", "Christian Rap", "Pop/Funk", "Jungle",
    "Native American", "Cabaret", "New Wave", "Psychedelic", "Rave", "Showtunes", "Trailer",
    "Lo-Fi", "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical", "Rock & Roll",
    "Hard Rock", "Folk", "Folk/Rock", "National Folk", "Swing", "Fast-Fusion", "Bebop", "Latin",
    "Revival", "Celtic", "Bluegrass", "Avantgarde", "Gothic Rock", "Progressive Rock",
    "Psychedelic Rock", "Symphonic Rock", "Slow Rock", "Big Band", "Chorus", "Easy Listening",
    "Acoustic", "Humour", "Speech", "Chanson", "Opera", "Chamber Music", "Sonata", "Symphony",
    "Booty Bass", "Primus", "Porn Groove", "Satire", "Slow Jam", "Club", "Tango", "Samba",
    "Folklore", "Ballad", "Power Ballad", "Rythmic Soul", "Freestyle", "Duet", "Punk Rock",
    "Drum Solo", "Acapella", "Euro-House", "Dance Hall", "Goa", "Drum & Bass", "Club-House",
    "Hardcore", "Terror", "Indie", "Brit Pop", "Negerpunk", "Polsk punk", "Beat",
    "Christian Gangsta Rap", "Heavy Metal", "Black Metal", "Crossover", "Contemporary Christian",
    "Christian Rock", "Merengue", "Salsa", "Thrash Metal", "Anime", "JPop", "Synthpop"};

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // The casts are needed because std::tolower is undefined for negative values, which a signed
    // char gives for bytes from 0x80 up.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

const std::vector<std::string>& TGenreObject::table()
{
    // Built on the first call and kept until the program ends, so the references held by objects
    // stay valid.
    static const std::vector<std::string> names(kGenreNames.begin(), kGenreNames.end());
    return names;
}

TGenreObject::TGenreObject() : m_names(table()) {}

std::string TGenreObject::NameOf(int index) const
{
    // Negative values must be turned away before the cast below, which would make -1 a huge index.
    if (index < 0 || index > MaxIndex())
        return {};
    return m_names[static_cast<std::size_t>(index)];
}

std::uint8_t TGenreObject::IndexOfName(std::string_view name) const
{
    if (name.empty())
        return 255;
    // The last index, 147, fits the 8-bit result and leaves 255 free to mean that nothing matched.
    for (std::size_t i = 0; i < m_names.size(); ++i)
        if (equalsIgnoringCase(m_names[i], name))
            return static_cast<std::uint8_t>(i);
    return 255;
}
