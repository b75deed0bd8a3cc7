#pragma once

#include "base/batch/result.h"
#include "explorer/ate_values.h"

#include <vector>

// What the form changed: only these fields and lists are written. Fields are measured against
// what the file holds (so a locked field or an automatic track number counts), lists against
// what they showed when the file was loaded. A field with a save box counts as changed when its
// box changed, or when it is checked and its text changed. A list counts as changed when a row
// was added, edited or removed, or was kept from the file before.
struct AteChanges
{
    std::vector<AteField> fields;
    std::vector<AteList> lists;

    bool Has(AteField field) const;
    bool Has(AteList list) const;
    bool AnyID3v2() const;
    bool AnyID3v1() const;
    bool Any() const { return AnyID3v2() || AnyID3v1(); }
};

AteChanges ChangesOf(const AteValues& fromFile, const AteValues& shownAtLoad, const AteValues& now);

// Writes the changes into the loaded tags. Every frame no change touches stays as it was read;
// a list writes only its edited, new and removed rows. A frame of a list kind the list did not
// show (a comment without text, the file's frames while a picture row was kept) stays unless a
// new row takes its place (the same description, e-mail or language).
void ApplyAteChanges(AteTags& tags, const AteValues& shownAtLoad, const AteValues& now,
                     const AteChanges& changes);
