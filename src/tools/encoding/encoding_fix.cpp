/*
 * Collects the Latin-1 tag texts of MP3 files, decodes their bytes in a given or guessed code
 * page, and records a change for each text that comes out different. EncodingFix::Plan loads every
 * file and keeps its changes as a step; Perform hands each step's changes to a TagWriter, as an
 * edit that runs ApplyEncodingFix on the object it is given. Changes hold no frame pointers: they
 * are matched again by field name and old text, so planning and writing can use different
 * TMP3Object instances. Both sides go through frameSlots and kV1Fields, which keeps the field
 * names the same.
 */
#include "tools/encoding/encoding_fix.h"

#include "base/files/local_path.h"
#include "tags/id3v2/frames/comment_frame.h"
#include "tags/id3v2/frames/text_frame.h"
#include "tags/mp3/mp3_object.h"
#include "tools/encoding/codepage_detector.h"

#include <functional>
#include <map>
#include <optional>

namespace {

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

// One Latin-1 text of a file with how to set it. Frames are told apart by id and position
// among frames of that id.
struct Slot
{
    // The frame id alone, so two COMM frames of a file share it; they are told apart by their text
    // when a change is applied.
    QString field;
    QString text;
    // Both functions take the object as a parameter and capture only id and position, so they look
    // the frame up afresh on each call and hold no pointer into the frame list.
    std::function<void(TMP3Object&, const std::string&)> set;
    std::function<QString(const TMP3Object&)> get;
};

// The nth present frame with the id, cast to T; null when there is none.
template <class T> T* nthFrame(const TMP3Object& m, const std::string& id, int n)
{
    // Counts from 0 over present frames with this id only. With COMM, TIT2, COMM and n = 1, the
    // first COMM is 0, TIT2 is not counted, and the second COMM is returned. If the frame found
    // there is not a T, the cast gives null and the search ends.
    int seen = 0;
    for (const auto& frame : m.ID3v2().Frames())
        if (frame->IsPresent() && frame->ID() == id && seen++ == n)
            return dynamic_cast<T*>(frame.get());
    return nullptr;
}

struct V1Field
{
    const char* name;
    const char* frame; // the ID3v2 frame the text goes into when the file lacks it
    std::string (TMP3Object::*get)() const;
    void (TMP3Object::*set)(const std::string&);
};
// Every name starts with "ID3v1 ". ApplyEncodingFix and Perform rely on that prefix to tell these
// fields from frame ids, so a new entry must keep it.
const V1Field kV1Fields[] = {
    {"ID3v1 title", "TIT2", &TMP3Object::GetV1Title, &TMP3Object::SetV1Title},
    {"ID3v1 artist", "TPE1", &TMP3Object::GetV1Artist, &TMP3Object::SetV1Artist},
    {"ID3v1 album", "TALB", &TMP3Object::GetV1Album, &TMP3Object::SetV1Album},
    {"ID3v1 comment", "COMM", &TMP3Object::GetV1Comment, &TMP3Object::SetV1Comment},
};

// The Latin-1 ID3v2 frames with bytes above ASCII.
std::vector<Slot> frameSlots(const TMP3Object& m)
{
    std::vector<Slot> found;
    std::map<std::string, int> seen;
    for (const auto& frame : m.ID3v2().Frames()) {
        if (!frame->IsPresent())
            continue;
        const std::string id = frame->ID();
        // Counted before the type, encoding and ASCII checks, because nthFrame counts all present
        // frames of the id. Counting only the frames kept here would make the position point at
        // another frame.
        const int n = seen[id]++;
        if (const auto* text = dynamic_cast<const TTxtFrame*>(frame.get())) {
            // Encoding 0 is Latin-1 in ID3v2. Other encodings name their character set themselves
            // and are not read again.
            if (text->Encoding() != 0 || !HasHighBytes(Latin1BytesOf(q(text->GetText()))))
                continue;
            found.push_back({q(id), q(text->GetText()),
                             [id, n](TMP3Object& o, const std::string& t) {
                                 if (auto* f = nthFrame<TTxtFrame>(o, id, n))
                                     f->SetText(t);
                             },
                             [id, n](const TMP3Object& o) {
                                 const auto* f = nthFrame<TTxtFrame>(o, id, n);
                                 // A frame that is gone or no longer Latin-1 reads as empty. That
                                 // never equals a planned old text, which holds at least one byte
                                 // above ASCII, so the change is not applied.
                                 return f && f->Encoding() == 0 ? q(f->GetText()) : QString();
                             }});
        } else if (const auto* comment = dynamic_cast<const TCOMMFrame*>(frame.get())) {
            if (comment->Encoding() != 0 || !HasHighBytes(Latin1BytesOf(q(comment->Text()))))
                continue;
            found.push_back({q(id), q(comment->Text()),
                             [id, n](TMP3Object& o, const std::string& t) {
                                 if (auto* f = nthFrame<TCOMMFrame>(o, id, n))
                                     f->SetText(t);
                             },
                             [id, n](const TMP3Object& o) {
                                 const auto* f = nthFrame<TCOMMFrame>(o, id, n);
                                 return f && f->Encoding() == 0 ? q(f->Text()) : QString();
                             }});
        }
    }
    return found;
}

bool frameEmpty(const TMP3Object& m, const char* frame)
{
    // A comment counts as there as soon as its frame exists, even with a blank text. Other frames
    // are judged by their text, so a present but blank TIT2 counts as lacking.
    if (std::string(frame) == "COMM")
        return m.UnifiedCommentFrame() == nullptr;
    return m.GetFrameText(frame).empty();
}

void setFrame(TMP3Object& m, const char* frame, const std::string& text)
{
    // Must split on "COMM" just as frameEmpty does, so that what is filled is what was tested.
    if (std::string(frame) == "COMM")
        m.SetUnifiedComment(text);
    else
        m.SetFrameText(frame, text);
}

} // namespace

std::vector<EncodingFixChange>
EncodingFixChanges(const TMP3Object& m, const EncodingFixOptions& options, CodePage* pageOut)
{
    std::vector<EncodingFixChange> changes;
    const std::vector<Slot> frames = frameSlots(m);
    // Frame texts here all hold high bytes, while ID3v1 texts are added unfiltered. Together they
    // give the detector more evidence than a single short title could.
    QList<QByteArray> texts;
    for (const Slot& slot : frames)
        texts.append(Latin1BytesOf(slot.text));
    if (m.HasID3v1())
        for (const V1Field& f : kV1Fields)
            texts.append(Latin1BytesOf(q((m.*f.get)())));
    const CodePage page = options.source == EncodingFixOptions::Source::Given
                              ? options.page
                              : DetectCodePage(texts).page;
    if (pageOut)
        *pageOut = page;
    // Latin-1 is how the texts are read already, so there is nothing to change. The page has been
    // passed out before this return, so the caller still learns it.
    if (page == CodePage::Latin1)
        return changes;
    // Gives no value for a text that is to stay as it is. Otherwise the Latin-1 characters are
    // turned back into their bytes and decoded anew: byte 0xCF, read as "Ï", becomes "П" in
    // Windows-1251. With a given page the comparison with Latin-1 is skipped, since the user's
    // choice applies to every text.
    auto readAgain = [&](const QString& text) -> std::optional<QString> {
        const QByteArray bytes = Latin1BytesOf(text);
        if (!HasHighBytes(bytes))
            return std::nullopt;
        // A guessed code page is the file's: a text that reads better as Latin-1 stays.
        if (options.source == EncodingFixOptions::Source::Auto && !ReadsBetterIn(bytes, page))
            return std::nullopt;
        return DecodeBytes(bytes, page);
    };
    // For a frame the old text and the source are the same. A result equal to the old text is
    // dropped, so each recorded change really alters something.
    for (const Slot& slot : frames)
        if (const auto to = readAgain(slot.text); to && *to != slot.text)
            changes.push_back({slot.field, slot.text, *to, slot.text});
    if (!m.HasID3v1())
        return changes;
    for (const V1Field& f : kV1Fields) {
        const QString text = q((m.*f.get)());
        const auto to = readAgain(text);
        if (!to || *to == text)
            continue;
        // The ID3v1 text becomes a frame only where the file has none: a frame already there
        // holds the better text (or is read again above).
        if (frameEmpty(m, f.frame))
            changes.push_back({f.frame, QString(), *to, text});
        if (options.id3v1 == EncodingFixOptions::ID3v1::Refresh) {
            // Going through Latin-1 and back shows the text as an ID3v1 field can hold it, so the
            // preview matches what is written. If that equals the present text, no change is
            // recorded.
            const QString latin1 = QString::fromLatin1(to->toLatin1());
            if (latin1 != text)
                changes.push_back({f.name, text, latin1, text});
        }
    }
    return changes;
}

void ApplyEncodingFix(TMP3Object& m, const std::vector<EncodingFixChange>& changes)
{
    // Taken once, before the first edit. The list stays usable while frames change because its
    // functions search by id and position.
    const std::vector<Slot> frames = frameSlots(m);
    for (const EncodingFixChange& c : changes) {
        if (c.field.startsWith("ID3v1 ")) {
            // The field must still read as it did when planned, else it is left alone.
            for (const V1Field& f : kV1Fields)
                if (c.field == f.name && q((m.*f.get)()) == c.from)
                    (m.*f.set)(c.to.toStdString());
            continue;
        }
        // An empty old text marks a frame to be created. Changes to existing frames cannot look
        // like this, since frameSlots leaves out texts without high bytes.
        if (c.from.isEmpty()) {
            // A frame made from the ID3v1 text: only if the file still lacks it.
            for (const V1Field& f : kV1Fields)
                if (c.field == f.frame && frameEmpty(m, f.frame))
                    setFrame(m, f.frame, c.to.toStdString());
            continue;
        }
        // The first frame with this id and old text is taken, and only that one. Two COMM frames
        // with equal text yield two changes: once the first frame is rewritten it no longer
        // matches, so the second change reaches the second frame.
        for (const Slot& slot : frames)
            if (slot.field == c.field && slot.get(m) == c.from) {
                slot.set(m, c.to.toStdString());
                break;
            }
    }
}

EncodingFix EncodingFix::Plan(const QStringList& files, const EncodingFixOptions& options,
                              const TMP3Options& mp3, BatchProgress& progress)
{
    EncodingFix fix;
    fix.m_options = options;
    const int total = static_cast<int>(files.size());
    progress.SetMaximum(total);
    // A requested stop leaves fewer steps than files, and Perform then works on just those.
    for (int i = 0; i < total && !progress.StopRequested(); ++i) {
        progress.StepFile(i + 1, total);
        Step step;
        step.file = files[i];
        TMP3Object m(mp3);
        const Status loaded = m.LoadFromFile(LocalPath(files[i]), false);
        if (!loaded)
            step.error = q(loaded.message());
        else
            step.changes = EncodingFixChanges(m, options, &step.page);
        // A file that failed to load gets a step too, with its error, so that Perform can report
        // it.
        fix.m_steps.push_back(std::move(step));
    }
    return fix;
}

std::vector<FileResult> EncodingFix::Perform(const TagWriteOptions& write,
                                             const WritabilityCheck& writable,
                                             BatchProgress& progress) const
{
    std::vector<FileResult> results;
    const TagWriter writer(write, writable);
    const int total = static_cast<int>(m_steps.size());
    progress.SetCommand(kCommand);
    progress.SetMaximum(total);
    for (int i = 0; i < total && !progress.StopRequested(); ++i) {
        const Step& step = m_steps[static_cast<std::size_t>(i)];
        progress.StepFile(i + 1, total);
        if (!step.error.isEmpty()) {
            results.push_back({step.file, Result::failure(step.error)});
            continue;
        }
        // No changes means nothing to fix or a step emptied by Skip. The file gets a default
        // result and is not written.
        if (step.changes.empty()) {
            results.push_back({step.file, Result()});
            continue;
        }
        bool v1 = false;
        bool v2 = false;
        // The conditional picks which flag to set. Changes to "TIT2" and "ID3v1 title" set both;
        // "TIT2" alone sets only v2.
        for (const EncodingFixChange& c : step.changes)
            (c.field.startsWith("ID3v1 ") ? v1 : v2) = true;
        TagEdits edits;
        // The edit captures its own copy of the changes, so it does not depend on the step.
        const std::vector<EncodingFixChange> changes = step.changes;
        edits.Custom(v2, v1, [changes](TMP3Object& m) { ApplyEncodingFix(m, changes); });
        results.push_back(writer.Write(step.file, edits));
    }
    return results;
}
