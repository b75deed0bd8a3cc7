#pragma once

#include "tags/id3v2/id3v2_frame.h"

#include <memory>
#include <string_view>

// Creates the frame object of the kind that serves an id; ids without a kind of their own get
// a TUndefinedFrame that keeps the raw body.
namespace id3v2factory {

std::unique_ptr<TID32Frame> CreateFrame(std::string_view id);

} // namespace id3v2factory
