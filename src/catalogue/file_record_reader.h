#pragma once

#include "catalogue/catalogue_record.h"
#include "tags/mp3/mp3_object.h"

// Reads catalogue records from audio files through the audio file object.
CatalogueRecordReader makeFileRecordReader(TMP3Options options = {});
