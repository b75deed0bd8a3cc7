#pragma once

#include "catalogue/catalogue_record.h"

// Reads catalogue records from audio files through the audio file object.
CatalogueRecordReader makeFileRecordReader();
