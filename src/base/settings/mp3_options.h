#pragma once

#include "tags/mp3/mp3_object.h"

class TRegObject;

// The audio file object's options from the settings: "CompatibleMode", "Override Readonly" and
// "Show Decode Errors" of the Preferences, and the locale's decimal separator.
TMP3Options ReadMP3Options(const TRegObject& settings);
