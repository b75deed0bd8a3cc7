// File names are bytes; they travel through the program as QStrings with each byte that is not
// part of valid UTF-8 held as an escape, and must come back as the same bytes.
#include "base/files/local_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NameCase {
    const char* what;
    std::string bytes;
    std::u16string shown; // the QString held for it
};

TEST(LocalPathTest, NamesComeBackAsTheSameBytes)
{
    const NameCase cases[] = {
        {"plain", "/music/a.mp3", u"/music/a.mp3"},
        {"empty", "", u""},
        {"UTF-8", "/m\xC3\xBCsik/\xE2\x82\xAC.mp3", u"/m\u00FCsik/\u20AC.mp3"},
        {"four-byte UTF-8", "/\xF0\x9F\x8E\xB5.mp3", u"/\U0001F3B5.mp3"},
        {"Latin-1 byte in the middle", "/caf\xE9.mp3", u"/caf\xDCE9.mp3"},
        {"foreign byte first", "\xFF/a", u"\xDCFF/a"},
        {"foreign byte last", "/a\x80", u"/a\xDC80"},
        {"truncated sequence", "/a\xE2\x82", u"/a\xDCE2\xDC82"},
        {"overlong slash", "/\xC0\xAF", u"/\xDCC0\xDCAF"},
        {"encoded surrogate", "/\xED\xA0\x80", u"/\xDCED\xDCA0\xDC80"},
        {"foreign bytes between runs", "\xC3\xA9\xFE\xC3\xA9", u"\u00E9\xDCFE\u00E9"},
    };
    for (const NameCase& c : cases) {
        const QString path = PathFromLocal(c.bytes);
        EXPECT_EQ(path, QString::fromStdU16String(c.shown)) << c.what;
        EXPECT_EQ(LocalPath(path), c.bytes) << c.what;
    }
}

} // namespace
