#pragma once

#include "tools/text_transforms.h"

namespace cli {

// The user's stored transforms: the action sequence and options from the settings, the word
// rules from the catalogue (none when there is no catalogue yet: nothing is created for it).
// False with a message when the catalogue exists but cannot be read.
bool LoadStoredTransforms(WordRules& rules, TextTransformSettings& settings, QString& error);

} // namespace cli
