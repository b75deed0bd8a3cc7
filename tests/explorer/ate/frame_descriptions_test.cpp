// One description per ID3v2 frame kind: the factory, the writer's check and the editor use it.
#include "ate_fixtures.h"

#include "tags/id3v2/frames/user_text_frame.h"
#include "tags/id3v2/id3v2_frame_description.h"
#include "tags/id3v2/id3v2_frame_factory.h"
#include "tags/id3v2/id3v2_frame_ids.h"
#include "tags/id3v2/id3v2_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace id3v2desc;
using atefix::B;
using atefix::Cat;
using atefix::Frame;
using atefix::Tag;

// Checks the link in both directions: each id a description lists must lead back to that same
// description, and each id of KnownIDs must be listed by some description. A new known id
// therefore fails the second loop until a description names it.
TEST(FrameDescriptions, EveryKnownIdHasOneKindWhoseClassTheFactoryMakes)
{
    std::set<std::string> described;
    for (const FrameDescription& kind : Descriptions())
        for (const std::string& id : kind.ids) {
            // The second member of insert's result is false for an id already in the set, so an id
            // named twice fails here, whether the two places are in one kind or in two.
            EXPECT_TRUE(described.insert(id).second) << id << " is described twice";
            auto frame = id3v2factory::CreateFrame(id);
            EXPECT_TRUE(kind.matches(*frame)) << id;
            // Addresses are compared, not contents: DescriptionOfFrame has to return a reference
            // to the element of Descriptions() itself, and a copy with equal fields would fail.
            EXPECT_EQ(&DescriptionOfFrame(*frame), &kind) << id;
        }
    for (const std::string& id : id3v2ids::KnownIDs())
        EXPECT_TRUE(described.count(id)) << id << " has no description";
}

TEST(FrameDescriptions, FieldsReadAndWriteThroughTheFrameClasses)
{
    // A frame set through its description's fields reads back the same through them.
    for (const FrameDescription& kind : Descriptions()) {
        if (!kind.editable)
            continue;
        // The first id stands for its whole kind here; the other ids of the kind are covered by
        // the test above.
        const std::string id = kind.ids.front();
        auto frame = kind.create(id);
        std::vector<FieldValue> values;
        for (const FieldSpec& f : kind.fields) {
            // The value must be one the frame can hold, so its type decides first: three letters
            // for a language, eight digits for a date. A counter gets 70000 because that needs
            // more than 16 bits; cut to two bytes it would read back as 4464. The "track" case is
            // reached after these types have been ruled out.
            FieldValue v;
            if (f.type == FieldType::Binary)
                v = FieldValue::Bytes({0x89, 'P', 'N', 'G', 1, 2});
            else if (IsNumberType(f.type))
                v = FieldValue::Number(f.type == FieldType::Counter ? 70000 : 2);
            else if (f.type == FieldType::Language)
                v = FieldValue::Text("deu");
            else if (f.type == FieldType::Date)
                v = FieldValue::Text("20240131");
            else if (kind.kind == "track")
                v = FieldValue::Text("3/12");
            else
                v = FieldValue::Text("value " + f.key);
            f.set(*frame, v);
            values.push_back(v);
        }
        frame->SetPresent(true);
        ByteVector rendered;
        // WriteTo yields the frame alone, so Tag() has to wrap it before Read can parse it. Both
        // get version 4, as the frame layout must match the tag header.
        frame->WriteTo(rendered, 4);
        TID32Object tag;
        ASSERT_TRUE(tag.Read(Tag(4, rendered), "x.mp3")) << id;
        // An ASSERT, because the loop below takes Frames()[0] and must not run on an empty list.
        ASSERT_EQ(tag.Frames().size(), 1u) << id;
        for (std::size_t i = 0; i < kind.fields.size(); ++i)
            EXPECT_EQ(kind.fields[i].get(*tag.Frames()[0]), values[i])
                << id << " " << kind.fields[i].key;
    }
}

TEST(FrameDescriptions, AFrameKeptAsRawBytesIsDescribedAsSuch)
{
    // A compressed comment cannot be read field by field.
    TID32Object tag;
    // In ID3v2.3 the 0x80 bit of the second flag byte marks a compressed frame, whose data starts
    // with the four-byte unpacked size, here 9.
    ASSERT_TRUE(tag.Read(Tag(3, Frame(3, "COMM", Cat({{0, 0, 0, 9}, B("zzz")}), 0, 0x80)), "x"));
    ASSERT_EQ(tag.Frames().size(), 1u);
    EXPECT_EQ(&DescriptionOfFrame(*tag.Frames()[0]), &RawDescription());
    // iTunes' grouping is a text frame under an id outside the "T" names.
    ASSERT_TRUE(tag.Read(Tag(3, Frame(3, "GRP1", Cat({{0}, B("Grouping")}))), "x"));
    EXPECT_EQ(DescriptionOfFrame(*tag.Frames()[0]).kind, "text");
    EXPECT_EQ(DescriptionOf("TCMP").kind, "text");
    EXPECT_EQ(DescriptionOf("WFED").kind, "url");
    // An id that no description lists gets the shared raw description instead of an error.
    EXPECT_EQ(&DescriptionOf("ABCD"), &RawDescription());
}

TEST(FrameDescriptions, TheWriterRefusesAChangedFieldThatAZeroByteWouldEnd)
{
    TID32Object tag;
    auto& user = tag.Append<TTXXXFrame>("TXXX");
    // The length 3 is given explicitly, since a std::string built from the bare literal would stop
    // at the zero byte and hold just "a".
    DescriptionOf("TXXX").Field("description")->set(user, FieldValue::Text(std::string("a\0b", 3)));
    user.SetPresent(true);
    const TID32RenderResult refused = tag.Render(TID32WriteVersion::Version4);
    EXPECT_FALSE(refused.Ok);
    EXPECT_NE(refused.Error.find("zero byte"), std::string::npos) << refused.Error;
    // Several values of a text are separated by zero bytes: that is no fault.
    DescriptionOf("TXXX").Field("description")->set(user, FieldValue::Text("ab"));
    DescriptionOf("TXXX").Field("text")->set(user, FieldValue::Text(std::string("x\0y", 3)));
    // The same tag is rendered again after the correction through the reference into it, so an
    // earlier refusal must leave nothing behind that blocks a later Render.
    EXPECT_TRUE(tag.Render(TID32WriteVersion::Version4).Ok);
}
