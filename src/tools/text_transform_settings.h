#pragma once

#include "tools/text_transforms.h"

class TRegObject;

// The transform settings of the store: "Capitalizer Action", "Case Insensitive WR" and
// "Char Replace" of "Preferences/Replacer".
TextTransformSettings ReadTextTransformSettings(const TRegObject& settings);
void StoreTextTransformSettings(TRegObject& settings, const TextTransformSettings& values);
