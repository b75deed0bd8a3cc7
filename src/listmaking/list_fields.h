#pragma once

#include "listmaking/list_field_set.h"

#include <string>

class TMP3Object;

// The 56 fields of a list of audio files, in the order of substitution and of every walk.
const ListFieldSet& FileListFields();
// The value of file field `index` in a file read with its tags and stream.
std::string FileFieldValue(int index, const TMP3Object& file);

// The 21 fields of a list of catalogue records (their values come from the record's row).
const ListFieldSet& CatalogueListFields();
