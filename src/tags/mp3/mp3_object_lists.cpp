/*
 * Gives indexed access to the ID3v2 frames that can occur more than once, one group of methods per
 * frame id. Each read or write goes through nth, which finds the frame again by id and zero-based
 * position, so no frame pointers are kept between calls. To write a list, set its count first,
 * which replaces the old frames with new ones, and then fill each index; setting the count
 * afterwards discards what was filled in. Changes stay in m_id3v2 in memory; only the extract
 * methods write files, and only the picture and commercial setters read them.
 */
#include "tags/mp3/mp3_object.h"

#include "tags/file/file_access.h"
#include "tags/id3v2/frames/comment_frame.h"
#include "tags/id3v2/frames/commercial_frame.h"
#include "tags/id3v2/frames/lyrics_frame.h"
#include "tags/id3v2/frames/picture_frame.h"
#include "tags/id3v2/frames/popularimeter_frame.h"
#include "tags/id3v2/frames/terms_frame.h"
#include "tags/id3v2/frames/url_frames.h"
#include "tags/id3v2/frames/user_text_frame.h"
#include "tags/mp3/mp3_text.h"

#include <algorithm>

using namespace mp3text;

namespace {

// The placeholder is for display only. Passing it back to a setter would store it as a real
// description.
std::string orNoDescription(const std::string& text)
{
    return text.empty() ? "No description" : text;
}

// The file extension for a picture's MIME type, compared as stored.
std::string extractExtension(const std::string& mime)
{
    if (mime == "image/jpeg" || mime == "image/jpg")
        return "jpg";
    if (mime == "image/bmp" || mime == "image/bitmap")
        return "bmp";
    if (mime == "image/png")
        return "png";
    if (mime == "image/gif")
        return "gif";
    if (mime == "image/ico")
        return "ico";
    return {};
}

// Shared by attached pictures and commercial logos, which differ only in errorPrefix. The
// extension is appended here, so baseName should come without one.
Status writeExtract(const std::string& baseName, const std::string& mime, const ByteVector& data,
                    const char* errorPrefix, std::string& fileName)
{
    // Set before writing, so the caller has the attempted name even when the write fails.
    fileName = baseName + "." + extractExtension(mime);
    Status s = writeWholeFile(fileName, data);
    if (!s)
        return Status::failure(std::string(errorPrefix) + s.message());
    return {};
}

} // namespace

// Returns null for a negative index or one past the end; getters turn that into an empty or
// default result and setters into no action. It is const but hands out a mutable frame, so the
// setters can use it too. Being a template defined in this source file, it can be instantiated
// only from here unless explicit instantiations are added.
template <class T> T* TMP3Object::nth(const char* id, int i) const
{
    auto frames = m_id3v2->FramesOf<T>(id);
    return i >= 0 && i < static_cast<int>(frames.size()) ? frames[static_cast<std::size_t>(i)]
                                                           : nullptr;
}

// Replaces the whole list instead of resizing it: existing frames with this id go, even when n
// equals the current count. With n = 3 the valid indexes become 0 to 2; zero or a negative n
// leaves none.
template <class T> void TMP3Object::setCount(const char* id, int n)
{
    m_id3v2->RemoveFrames(id);
    for (int i = 0; i < n; ++i)
        m_id3v2->Append<T>(id);
}

std::string TMP3Object::languageName(const std::string& code) const
{
    // The code is trimmed before the lookup so that padding does not prevent a match.
    std::string name = m_languages.NameOfCode(trim(code));
    // An unknown or blank code is shown as English. Callers return an empty string when the frame
    // itself is missing, so the two cases stay distinct.
    return name.empty() ? "English" : name;
}

// COMM
int TMP3Object::CommentCount() const
{
    return static_cast<int>(m_id3v2->FramesOf<TCOMMFrame>("COMM").size());
}

std::string TMP3Object::CommentLanguage(int i) const
{
    auto* f = nth<TCOMMFrame>("COMM", i);
    return f ? languageName(f->Language()) : std::string();
}

std::string TMP3Object::CommentDescription(int i) const
{
    auto* f = nth<TCOMMFrame>("COMM", i);
    return f ? orNoDescription(f->Description()) : std::string();
}

// Comments whose description contains "MusicMatch_" (case matters) give no text, yet they still
// count in CommentCount and keep their index, so a caller must expect empty entries in the list.
std::string TMP3Object::CommentText(int i) const
{
    auto* f = nth<TCOMMFrame>("COMM", i);
    if (!f || f->Description().find("MusicMatch_") != std::string::npos)
        return {};
    return f->Text();
}

void TMP3Object::ClearComments()
{
    m_id3v2->ClearCOMM();
}

void TMP3Object::SetCommentCount(int n)
{
    setCount<TCOMMFrame>("COMM", n);
}

// An index without a frame is ignored, so SetCommentCount must have made room first. The language
// is not looked up in m_languages: CommentLanguage returns a name, but this method expects a code.
void TMP3Object::SetComment(int i, const std::string& language, const std::string& text,
                            const std::string& description)
{
    if (auto* f = nth<TCOMMFrame>("COMM", i)) {
        f->SetLanguage(midChars(language, 1, 3));
        f->SetText(text);
        f->SetDescription(description);
        f->SetPresent(true);
    }
}

// TXXX
int TMP3Object::UserTextCount() const
{
    return static_cast<int>(m_id3v2->FramesOf<TTXXXFrame>("TXXX").size());
}

// Unlike CommentDescription, this returns an empty description as it is, so an empty result can
// mean either no description or no frame.
std::string TMP3Object::UserTextDescription(int i) const
{
    auto* f = nth<TTXXXFrame>("TXXX", i);
    return f ? f->Description() : std::string();
}

std::string TMP3Object::UserTextValue(int i) const
{
    auto* f = nth<TTXXXFrame>("TXXX", i);
    return f ? f->Value() : std::string();
}

void TMP3Object::ClearUserTexts()
{
    m_id3v2->ClearTXXX();
}

void TMP3Object::SetUserTextCount(int n)
{
    setCount<TTXXXFrame>("TXXX", n);
}

// Does not add frames: an index beyond the count from SetUserTextCount changes nothing.
void TMP3Object::SetUserText(int i, const std::string& description, const std::string& value)
{
    if (auto* f = nth<TTXXXFrame>("TXXX", i)) {
        f->SetDescription(description);
        f->SetValue(value);
        f->SetPresent(true);
    }
}

// USLT
int TMP3Object::LyricsCount() const
{
    return static_cast<int>(m_id3v2->FramesOf<TUSLTFrame>("USLT").size());
}

std::string TMP3Object::LyricsLanguage(int i) const
{
    auto* f = nth<TUSLTFrame>("USLT", i);
    return f ? languageName(f->Language()) : std::string();
}

// Returned without the "No description" placeholder that comments, pictures and user URLs get.
std::string TMP3Object::LyricsDescription(int i) const
{
    auto* f = nth<TUSLTFrame>("USLT", i);
    return f ? f->Description() : std::string();
}

std::string TMP3Object::LyricsText(int i) const
{
    auto* f = nth<TUSLTFrame>("USLT", i);
    return f ? f->Lyrics() : std::string();
}

void TMP3Object::ClearLyrics()
{
    m_id3v2->ClearUSLT();
}

void TMP3Object::SetLyricsCount(int n)
{
    setCount<TUSLTFrame>("USLT", n);
}

// Follows the same rules as SetComment: the frame must already exist, and language is a code, not
// the name LyricsLanguage returns.
void TMP3Object::SetLyrics(int i, const std::string& language, const std::string& lyrics,
                           const std::string& description)
{
    if (auto* f = nth<TUSLTFrame>("USLT", i)) {
        f->SetLanguage(midChars(language, 1, 3));
        f->SetLyrics(lyrics);
        f->SetDescription(description);
        f->SetPresent(true);
    }
}

// APIC
int TMP3Object::PictureCount() const
{
    return static_cast<int>(m_id3v2->FramesOf<TAPICFrame>("APIC").size());
}

// Points at the frame's own data and is not a copy. The caller must not free it or keep it across
// a load, ClearPictures or a picture setter. Null means there is no such picture.
const std::vector<std::uint8_t>* TMP3Object::PictureBytes(int i) const
{
    auto* f = nth<TAPICFrame>("APIC", i);
    return f ? &f->PictureData() : nullptr;
}

std::string TMP3Object::PictureDescription(int i) const
{
    auto* f = nth<TAPICFrame>("APIC", i);
    return f ? orNoDescription(f->Description()) : std::string();
}

std::string TMP3Object::PictureTypeName(int i) const
{
    auto* f = nth<TAPICFrame>("APIC", i);
    return f ? f->PictureTypeName() : std::string();
}

// The result is not the extension ExtractPicture uses: JPEG gives "jpeg" here but a ".jpg" file
// there. Case is ignored here, while extraction compares the MIME type as stored.
std::string TMP3Object::PictureExtension(int i) const
{
    auto* f = nth<TAPICFrame>("APIC", i);
    if (!f)
        return {};
    std::string mime = toLower(f->MIMEType());
    if (mime == "image/jpeg" || mime == "image/jpg")
        return "jpeg";
    if (mime == "image/bmp" || mime == "image/bitmap")
        return "bmp";
    // For these three the MIME subtype and the returned name are the same; JPEG and BMP need their
    // own tests because each has two accepted spellings.
    for (const char* kind : {"png", "gif", "ico"})
        if (mime == std::string("image/") + kind)
            return kind;
    return {};
}

Status TMP3Object::ExtractPicture(const std::string& baseName, int i,
                                  std::string& fileName) const
{
    auto* f = nth<TAPICFrame>("APIC", i);
    // fileName is left untouched in this case, as writeExtract has not run yet.
    if (!f)
        return Status::failure("Error extracting attached picture.\r\nError: no picture " +
                               std::to_string(i));
    return writeExtract(baseName, f->MIMEType(), f->PictureData(),
                        "Error extracting attached picture.\r\nError: ", fileName);
}

void TMP3Object::ClearPictures()
{
    m_id3v2->ClearAPIC();
}

void TMP3Object::SetPictureCount(int n)
{
    setCount<TAPICFrame>("APIC", n);
}

// mimeSubtype is only the part after the slash: "PNG" is stored as "image/png". An index without a
// frame returns success without opening the file, in line with the other setters, which ignore
// such an index.
Status TMP3Object::SetPicture(int i, const std::string& description, const std::string& fileName,
                              const std::string& mimeSubtype, std::uint8_t pictureType)
{
    auto* f = nth<TAPICFrame>("APIC", i);
    if (!f)
        return {};
    ByteVector data;
    std::string error;
    // The file is read before the frame is touched, so a failed read leaves the previous picture
    // complete. INT64_MAX means no practical size limit.
    if (!readWholeFile(fileName, INT64_MAX, data, error))
        return Status::failure("Error embedding attached picture.\r\rFile: " + fileName +
                               "\r\r" + "Error: " + error);
    f->SetDescription(description);
    f->SetPictureType(pictureType);
    f->SetMIMEType("image/" + toLower(mimeSubtype));
    f->SetPictureData(std::move(data));
    f->SetPresent(true);
    return {};
}

// POPM
int TMP3Object::RatingCount() const
{
    return static_cast<int>(m_id3v2->FramesOf<TPOPMFrame>("POPM").size());
}

std::string TMP3Object::RatingEmail(int i) const
{
    auto* f = nth<TPOPMFrame>("POPM", i);
    if (!f)
        return {};
    // The placeholder is for display; SetRating stores its email argument as given, so it should
    // not be passed back.
    return f->Email().empty() ? "<No E-mail Adress>" : f->Email();
}

// Reduces the stored byte to its upper three bits: 196 gives 6, 255 gives 7, and 1 to 31 give 0,
// the same as a stored zero.
std::string TMP3Object::Rating(int i) const
{
    auto* f = nth<TPOPMFrame>("POPM", i);
    return f ? std::to_string(f->Rating() >> 5) : std::string();
}

void TMP3Object::ClearRatings()
{
    m_id3v2->ClearPOPM();
}

void TMP3Object::SetRatingCount(int n)
{
    setCount<TPOPMFrame>("POPM", n);
}

void TMP3Object::SetRating(int i, const std::string& email, const std::string& ratingText)
{
    if (auto* f = nth<TPOPMFrame>("POPM", i)) {
        // Ratings are 0 to 7 in the upper three bits of the byte.
        int rating = std::clamp(toInt(ratingText, 3), 0, 7);
        f->SetEmail(email);
        // Clamping first keeps the shifted value within a byte: 9 becomes 7 and is stored as 224,
        // whereas 9 << 5 is 288 and would be cut to 32. The lower five bits become zero, so a
        // stored 255 that is read as 7 and written back turns into 224.
        f->SetRating(static_cast<std::uint8_t>(rating << 5));
        f->SetPresent(true);
    }
}

// WXXX
int TMP3Object::UserURLCount() const
{
    return static_cast<int>(m_id3v2->FramesOf<TWXXXFrame>("WXXX").size());
}

// Shows the placeholder for an empty description, but an empty string when the frame does not
// exist.
std::string TMP3Object::UserURLDescription(int i) const
{
    auto* f = nth<TWXXXFrame>("WXXX", i);
    return f ? orNoDescription(f->Description()) : std::string();
}

std::string TMP3Object::UserURL(int i) const
{
    auto* f = nth<TWXXXFrame>("WXXX", i);
    return f ? f->URL() : std::string();
}

void TMP3Object::ClearUserURLs()
{
    m_id3v2->ClearWXXX();
}

void TMP3Object::SetUserURLCount(int n)
{
    setCount<TWXXXFrame>("WXXX", n);
}

// Needs a frame created by SetUserURLCount; otherwise the call has no effect.
void TMP3Object::SetUserURL(int i, const std::string& description, const std::string& url)
{
    if (auto* f = nth<TWXXXFrame>("WXXX", i)) {
        f->SetDescription(description);
        f->SetURL(url);
        f->SetPresent(true);
    }
}

// USER
int TMP3Object::TermsCount() const
{
    return static_cast<int>(m_id3v2->FramesOf<TUSERFrame>("USER").size());
}

// Returns a display name, with English for codes not found, and not the stored code.
std::string TMP3Object::TermsLanguage(int i) const
{
    auto* f = nth<TUSERFrame>("USER", i);
    return f ? languageName(f->Language()) : std::string();
}

std::string TMP3Object::TermsText(int i) const
{
    auto* f = nth<TUSERFrame>("USER", i);
    return f ? f->Text() : std::string();
}

void TMP3Object::ClearTerms()
{
    m_id3v2->ClearUSER();
}

void TMP3Object::SetTermsCount(int n)
{
    setCount<TUSERFrame>("USER", n);
}

// As with comments, language is taken as a code and a missing index is ignored.
void TMP3Object::SetTerms(int i, const std::string& language, const std::string& text)
{
    if (auto* f = nth<TUSERFrame>("USER", i)) {
        f->SetLanguage(midChars(language, 1, 3));
        f->SetText(text);
        f->SetPresent(true);
    }
}

// COMR
int TMP3Object::CommercialCount() const
{
    return static_cast<int>(m_id3v2->FramesOf<TCOMRFrame>("COMR").size());
}

std::string TMP3Object::CommercialDescription(int i) const
{
    auto* f = nth<TCOMRFrame>("COMR", i);
    return f ? f->Description() : std::string();
}

std::string TMP3Object::CommercialSeller(int i) const
{
    auto* f = nth<TCOMRFrame>("COMR", i);
    return f ? f->Seller() : std::string();
}

std::string TMP3Object::CommercialContactURL(int i) const
{
    auto* f = nth<TCOMRFrame>("COMR", i);
    return f ? f->ContactURL() : std::string();
}

std::string TMP3Object::CommercialReceivedAsName(int i) const
{
    auto* f = nth<TCOMRFrame>("COMR", i);
    return f ? f->ReceivedAsName() : std::string();
}

std::string TMP3Object::CommercialValidUntil(int i) const
{
    auto* f = nth<TCOMRFrame>("COMR", i);
    return f ? f->ValidUntil() : std::string();
}

std::string TMP3Object::CommercialPrice(int i) const
{
    auto* f = nth<TCOMRFrame>("COMR", i);
    return f ? f->Price() : std::string();
}

// A missing frame also answers "N", whereas the other commercial getters return an empty string
// for it.
std::string TMP3Object::CommercialHasLogo(int i) const
{
    auto* f = nth<TCOMRFrame>("COMR", i);
    return f && f->HasLogo() ? "Y" : "N";
}

Status TMP3Object::ExtractCommercialLogo(const std::string& baseName, int i,
                                         std::string& fileName) const
{
    auto* f = nth<TCOMRFrame>("COMR", i);
    // A missing frame and a frame without a logo give the same error, and fileName stays unchanged
    // for both.
    if (!f || !f->HasLogo())
        return Status::failure("Error extracting attached picture (COMR).\r\nError: no logo");
    return writeExtract(baseName, f->MIMEType(), f->Logo(),
                        "Error extracting attached picture (COMR).\r\nError: ", fileName);
}

void TMP3Object::ClearCommercials()
{
    m_id3v2->ClearCOMR();
}

void TMP3Object::SetCommercialCount(int n)
{
    setCount<TCOMRFrame>("COMR", n);
}

// The text fields are stored before the logo is read, so a failure status concerns only the logo
// and the new texts remain. An index without a frame returns success and changes nothing.
Status TMP3Object::SetCommercial(int i, const std::string& description,
                                 const std::string& logoFile, const std::string& price,
                                 const std::string& validUntil, std::uint8_t receivedAs,
                                 const std::string& contactURL, const std::string& seller)
{
    auto* f = nth<TCOMRFrame>("COMR", i);
    if (!f)
        return {};
    f->SetDescription(description);
    f->SetPrice(price);
    f->SetValidUntil(validUntil);
    f->SetReceivedAs(receivedAs);
    f->SetContactURL(contactURL);
    f->SetSeller(seller);
    f->SetPresent(true);
    // No logo file means "leave the logo alone": a logo already in the frame is kept, not removed.
    if (logoFile.empty())
        return {};
    // With no dot rfind returns npos, and substr would throw for it; min turns it into the length,
    // which gives an empty extension. "logo.png" gives ".PNG", while "logo" gives "".
    std::string extension = toUpper(logoFile.substr(std::min(logoFile.rfind('.'), logoFile.size())));
    // The types chosen here are ones extractExtension recognises, so an extracted logo gets a
    // matching extension: "image/bitmap" becomes "bmp" again. Other extensions leave the type
    // empty, but the logo is still embedded.
    std::string mime = extension == ".JPG" || extension == ".JPEG" ? "image/jpeg"
                       : extension == ".PNG"                       ? "image/png"
                       : extension == ".BMP"                       ? "image/bitmap"
                       : extension == ".ICO"                       ? "image/ico"
                       : extension == ".GIF"                       ? "image/gif"
                                                                   : "";
    ByteVector logo;
    std::string error;
    if (!readWholeFile(logoFile, INT64_MAX, logo, error))
        return Status::failure("Error embedding attached picture (COMR).\r\rFile: " + logoFile +
                               "\r\r" + "Error: " + error);
    // Type and data are replaced together, after the read has succeeded, so a failed read cannot
    // pair the old logo with a new type.
    f->SetMIMEType(mime);
    f->SetLogo(std::move(logo));
    return {};
}
