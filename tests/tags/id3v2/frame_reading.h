#pragma once

#include "tags/id3v2/id3v2_frame_factory.h"

#include <gtest/gtest.h>

#include <memory>

namespace id3v2test {

// A frame of the kind the factory makes for the id, read from a body.
template <class T>
std::unique_ptr<T> ReadFrame(std::string_view id, const ByteVector& body, int version = 3)
{
    auto frame = id3v2factory::CreateFrame(id);
    TID32FrameHeader header;
    header.ID = std::string(id);
    header.FrameSize = static_cast<std::int64_t>(body.size());
    frame->ReadFrom(header, body, version);
    EXPECT_NE(dynamic_cast<T*>(frame.get()), nullptr) << id;
    return std::unique_ptr<T>(dynamic_cast<T*>(frame.release()));
}

} // namespace id3v2test
