/*
 * Checks text conversion between UTF-8 and the tag encodings, including damaged input, and the
 * syncsafe integers and unsynchronisation of ID3v2.
 */
#include "tags/toolkit/syncsafe.h"
#include "tags/toolkit/text_codec.h"

#include <gtest/gtest.h>

using namespace textcodec;

TEST(TextCodec, RoundTripsEveryEncoding)
{
    const std::string texts[] = {"", "plain", "Björk – Jóga", "日本語", "emoji 🎵 end"};
    for (auto enc : {Encoding::Latin1, Encoding::Utf16, Encoding::Utf16BE, Encoding::Utf8}) {
        for (const auto& t : texts) {
            // Latin-1 would turn the Japanese and emoji texts into question marks, so they cannot
            // round-trip.
            if (enc == Encoding::Latin1 && !fitsLatin1(t))
                continue;
            EXPECT_EQ(decode(encode(t, enc), enc), t) << int(enc) << " " << t;
        }
    }
}

TEST(TextCodec, Latin1ReplacesWhatDoesNotFitAndCountsCharacters)
{
    EXPECT_EQ(utf8ToLatin1("aé日b"), (ByteVector{'a', 0xe9, '?', 'b'}));
    EXPECT_FALSE(fitsLatin1("日"));
    EXPECT_TRUE(fitsLatin1("ÿ"));
    // Characters are code points: the emoji counts once despite its four UTF-8 bytes.
    EXPECT_EQ(characterCount("aé日🎵"), 4u);
    EXPECT_EQ(leftCharacters("aé日🎵", 3), "aé日");
}

TEST(TextCodec, BrokenInputDecodesWithoutReadingPastTheEnd)
{
    // Truncated UTF-8 sequence, lone surrogate in UTF-16, odd UTF-16 length.
    EXPECT_EQ(sanitizeUtf8(ByteVector{'a', 0xe6}), "a\xEF\xBF\xBD");
    // After the little-endian mark, 00 D8 is the high surrogate D800 with no partner; it becomes
    // U+FFFD and the x after it survives.
    EXPECT_EQ(utf16ToUtf8(ByteVector{0xff, 0xfe, 0x00, 0xd8, 'x', 0}), "\xEF\xBF\xBDx");
    EXPECT_EQ(utf16ToUtf8(ByteVector{0xfe, 0xff, 0, 'a', 0}), "a");
}

TEST(Syncsafe, EncodesDecodesAndUndoesUnsynchronisation)
{
    ByteVector out;
    syncsafe::append(out, 257);
    // Seven bits go into each byte: 257 = 2 * 128 + 1.
    EXPECT_EQ(out, (ByteVector{0, 0, 2, 1}));
    EXPECT_EQ(syncsafe::decode(out), 257u);
    // One zero is dropped after each FF, so FF 00 00 keeps its second zero.
    EXPECT_EQ(syncsafe::undoUnsynchronisation(ByteVector{0xff, 0x00, 0xe0, 0xff, 0x00, 0x00}),
              (ByteVector{0xff, 0xe0, 0xff, 0x00}));
}
