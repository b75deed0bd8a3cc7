#pragma once

#include "tags/id3v1/id3v1_object.h"
#include "tags/id3v2/id3v2_object.h"
#include "tags/lyrics3/lyrics3_object.h"
#include "tags/mpeg/mpeg_object.h"
#include "tags/tables/lan_object.h"
#include "tags/toolkit/status.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The options the audio file object works with; the caller reads them from the settings.
struct TMP3Options {
    bool WriteVersion3 = false;    // "CompatibleMode": ID3v2 tags are written as version 3
    bool OverrideReadOnly = false; // "Override Readonly"
    bool ShowDecodeErrors = true;  // "Show Decode Errors"
    std::string DecimalSeparator = "."; // the locale's, for BPM and file size texts
    // SaveFile may replace an ID3v2 tag that could not be read (its contents are lost).
    bool ReplaceBrokenTag = false;
};

// Which tags a file carries, as DetectTags reports them.
enum TagBits : int { TagBitID3v1 = 1, TagBitID3v2 = 4, TagBitLyrics3 = 8 };

class TCOMMFrame;
class TTCONFrame;
class TTxtDateFrame2;

// One audio file with its MPEG facts, ID3v1, ID3v2 and Lyrics3 tags: the object through which
// everything reads and changes a file. Short-lived and single-file; no file stays open between
// calls. Failures return a Status with the exact text for the user.
class TMP3Object
{
public:
    explicit TMP3Object(TMP3Options options = {});
    ~TMP3Object();
    TMP3Object(const TMP3Object&) = delete;
    TMP3Object& operator=(const TMP3Object&) = delete;

    const TMP3Options& Options() const { return m_options; }

    // Loading.
    void Reset();
    void ClearID3v2();
    // Reads everything; with loadAudio the audio range is kept for SaveFile.
    Status LoadFromFile(const std::string& fileName, bool loadAudio);
    // Sizes, presence and MPEG facts; the ID3v2 header only, no frames.
    Status LoadInfo(const std::string& fileName);
    // Like LoadFromFile without audio, reading each tag only when asked (all are detected).
    Status LoadParts(const std::string& fileName, bool readID3v1, bool readLyrics3,
                     bool readID3v2);
    // Every tag, without the MPEG stream analysis: what a tag write needs, and no more.
    Status LoadTags(const std::string& fileName);
    // Bit set: TagBitID3v1, TagBitID3v2, TagBitLyrics3.
    static int DetectTags(const std::string& fileName);
    void CopyMPEGInfo(TMP3Object& target) const;
    void CopyID3v1(TMP3Object& target) const;

    // The owned parts.
    TMPEGObject& MPEG() { return m_mpeg; }
    const TMPEGObject& MPEG() const { return m_mpeg; }
    TID32Object& ID3v2() { return *m_id3v2; }
    const TID32Object& ID3v2() const { return *m_id3v2; }
    TID31Object& ID3v1() { return m_id3v1; }
    const TID31Object& ID3v1() const { return m_id3v1; }
    TLyrics3Object& Lyrics3() { return m_lyrics3; }
    const TLyrics3Object& Lyrics3() const { return m_lyrics3; }
    const TLANObject& Languages() const { return m_languages; }

    // Saving. SaveFile rewrites the file safely (temporary file renamed over it) from the tags
    // and the audio of the file last loaded with loadAudio.
    Status SaveFile(const std::string& fileName, bool writeID3v2, bool writeID3v1,
                    bool writeLyrics3);
    Status SaveID3v2ToFile(const std::string& fileName) const;
    Status SaveID3v1ToFile(const std::string& fileName) const;
    static std::int64_t ID3v2SizeOnDisk(const std::string& fileName);
    Status ApplyCachedID3v2Smaller(const std::string& target, const std::string& cacheFile,
                                   std::int64_t cacheSize, std::int64_t targetSize) const;
    Status ApplyCachedID3v2Equal(const std::string& target, const std::string& cacheFile,
                                 std::int64_t size) const;
    Status ApplyCachedID3v2Larger(const std::string& target, const std::string& cacheFile,
                                  std::int64_t padding, std::int64_t cacheSize,
                                  std::int64_t targetSize) const;
    Status ApplyCachedID3v1(const std::string& target, const std::string& cacheFile) const;
    Status withReadOnlyCleared(const std::string& target,
                               const std::function<Status()>& write) const;

    // Decode errors of the ID3v2 tag.
    bool HasDecodeErrors() const { return m_id3v2->HasDecodeErrors(); }
    const std::vector<std::string>& DecodeErrors() const { return m_id3v2->DecodeErrors(); }
    // The decode errors to show the user: all of them when "Show Decode Errors" is on.
    std::vector<std::string> DecodeErrorsToShow() const;

    // Presence and facts.
    bool HasID3v2() const { return m_id3v2->IsPresent(); }
    bool HasID3v1() const { return m_id3v1.IsPresent(); }
    bool HasLyrics3() const { return m_lyrics3.IsPresent(); }
    bool HasTags() const { return HasID3v2() || HasID3v1() || HasLyrics3(); }
    // Why the file's ID3v2 tag cannot be trusted (its header is not understood), or empty.
    const std::string& ID3v2BrokenReason() const { return m_id3v2Broken; }
    bool IsVBR() const { return m_mpeg.IsVBR(); }
    std::int64_t FileSize() const { return m_fileSize; }
    // The modification time (nanoseconds) and inode when the file was read.
    std::int64_t FileModified() const { return m_fileModified; }
    std::uint64_t FileInode() const { return m_fileInode; }
    std::int64_t AudioSize() const { return m_audioSize; }
    std::int64_t AudioStart() const { return m_audioStart; }
    std::int64_t AudioEnd() const { return m_audioEnd; }
    bool AudioLoaded() const { return m_audioLoaded; }
    // The audio bytes of the file loaded with loadAudio, read on demand.
    ByteVector AudioData() const;
    // "None", or "2", "1", "L" joined in this order.
    std::string TagsText() const;
    // 1 ID3v1, 2 ID3v2, 4 Lyrics3 (the catalogue's form).
    int TagSetValue() const;
    // The file's permission letters at load time: "R" when the owner may not write it.
    const std::string& Attributes() const { return m_attributes; }

    // Information texts.
    std::string ID3v2VersionText() const;
    std::string ID3v2TagSizeText() const;
    std::string FileSizeText() const;
    std::string FileSizeMBText() const;
    std::string EncodingShort() const;
    std::string EncodingText() const;
    std::string BitrateValue() const;
    std::string BitrateText() const;
    std::string FrequencyValue() const;
    std::string FrequencyText() const;
    std::string LengthValue() const;
    std::string LengthMinutes() const;
    std::string LengthSeconds() const;
    std::string LengthText() const;
    std::string FramesText() const;
    std::string PrivateText() const;
    std::string PaddingText() const;
    std::string CopyrightedText() const;
    std::string OriginalText() const;
    std::string ModeText() const;
    std::string FormatText() const;
    std::string TypeText() const;
    std::string LayerText() const;
    std::string EmphasisText() const;

    // Unified values: ID3v2 first, ID3v1 as the fallback.
    std::string GetArtist() const;
    std::string GetTitle() const;
    std::string GetAlbum() const;
    std::string GetYear() const;
    std::string GetTrack() const;
    std::string GetGenre() const;
    std::string GetComment() const;
    std::string GetListArtist(bool& fromV1) const;
    std::string GetListTitle(bool& fromV1) const;
    std::string GetListAlbum(bool& fromV1) const;
    std::string GetListYear(bool& fromV1) const;
    std::string GetListTrack(bool& fromV1) const;
    std::string GetListGenre(bool& fromV1) const;
    std::string GetListComment(bool& fromV1) const;
    int TrackNumber() const;
    int TrackCount() const;
    std::string DiscText() const;
    int DiscNumber() const { return DiscNo(); }
    int DiscCount() const { return DiscOf(); }

    // ID3v1 access.
    std::string GetV1Title() const { return m_id3v1.Title(); }
    std::string GetV1Artist() const { return m_id3v1.Artist(); }
    std::string GetV1Album() const { return m_id3v1.Album(); }
    std::string GetV1Comment() const { return m_id3v1.Comment(); }
    std::string GetV1Year() const { return m_id3v1.Year(); }
    std::string GetV1TrackText() const;
    std::uint8_t GetV1Track() const { return m_id3v1.Track(); }
    std::string GetV1GenreName() const { return m_id3v1.GenreName(); }
    void SetV1Title(const std::string& text) { m_id3v1.SetTitle(text); }
    void SetV1Artist(const std::string& text) { m_id3v1.SetArtist(text); }
    void SetV1Album(const std::string& text) { m_id3v1.SetAlbum(text); }
    void SetV1Comment(const std::string& text) { m_id3v1.SetComment(text); }
    void SetV1Year(int year) { m_id3v1.SetYear(year); }
    void SetV1Track(std::uint8_t track) { m_id3v1.SetTrack(track); }
    void SetV1Genre(std::uint8_t index) { m_id3v1.SetGenre(index); }

    // ID3v2 single frames.
    std::string GetFrameText(const std::string& id) const;
    void SetFrameText(const std::string& id, const std::string& text);
    void RemoveFrame(const std::string& id);
    std::string GetRecordingYear() const;
    std::string GetRecordingDate() const;
    std::string GetReleaseYear() const;
    std::string GetReleaseDate() const;
    std::string GetOriginalYear() const;
    std::string GetOriginalDate() const;
    void SetRecordingYear(const std::string& year);
    void SetRecordingDate(const std::string& date);
    void SetReleaseYear(const std::string& year);
    void SetReleaseDate(const std::string& date);
    void SetOriginalYear(const std::string& year);
    void SetOriginalDate(const std::string& date);
    std::string GetEncodingTimeText(const std::string& pattern) const;
    void SetEncodingTime(const std::string& year, const std::string& month,
                         const std::string& day);
    std::string GetTaggingTimeText(const std::string& pattern) const;
    void StampTaggingTime();
    std::string GetGenreText() const;
    std::string GetGenreRefinement() const;
    void SetGenre(const std::string& name, const std::string& refinement);
    std::string GetMediaType() const;
    std::string GetMediaText() const;
    bool SetMediaType(const std::string& name);
    bool SetMediaText(const std::string& text);
    std::string GetBPM() const;
    void SetBPM(const std::string& text);
    int TrackNo() const;
    int TrackOf() const;
    int DiscNo() const;
    int DiscOf() const;
    void SetTrackNo(int n);
    void SetTrackOf(int n);
    void SetDiscNo(int n);
    void SetDiscOf(int n);
    std::string PlayCounter() const;
    std::string GetOwnerPrice() const;
    std::string GetOwnerSeller() const;
    std::string GetOwnerDate(const std::string& pattern) const;
    void SetOwner(const std::string& price, const std::string& year, const std::string& seller,
                  const std::string& day, const std::string& month);

    // Frame lists.
    int CommentCount() const;
    std::string CommentLanguage(int i) const;
    std::string CommentDescription(int i) const;
    std::string CommentText(int i) const;
    void ClearComments();
    void SetCommentCount(int n);
    void SetComment(int i, const std::string& language, const std::string& text,
                    const std::string& description);
    // Whether a COMM description names a comment programs keep for themselves (iTunNORM,
    // iTunSMPB, iTunPGAP, iTunes_CDDB_*, MusicMatch_*) rather than one the user wrote.
    static bool IsMachineComment(const std::string& description);
    // The present COMM frame the unified comment comes from: the first with an empty description,
    // else the first whose description is not a machine comment; null when there is none.
    TCOMMFrame* UnifiedCommentFrame() const;
    // Changes the unified comment by the same rule: the text goes into UnifiedCommentFrame (an
    // empty text removes that frame); without one a new comment without description is added.
    // The other COMM frames are left as they are.
    void SetUnifiedComment(const std::string& text);
    std::string GetMMTempo() const { return musicMatch("MusicMatch_Tempo"); }
    std::string GetMMMood() const { return musicMatch("MusicMatch_Mood"); }
    std::string GetMMSituation() const { return musicMatch("MusicMatch_Situation"); }
    std::string GetMMPreference() const { return musicMatch("MusicMatch_Preference"); }
    std::string GetMMBio() const { return musicMatch("MusicMatch_Bio"); }

    int UserTextCount() const;
    std::string UserTextDescription(int i) const;
    std::string UserTextValue(int i) const;
    void ClearUserTexts();
    void SetUserTextCount(int n);
    void SetUserText(int i, const std::string& description, const std::string& value);

    int LyricsCount() const;
    std::string LyricsLanguage(int i) const;
    std::string LyricsDescription(int i) const;
    std::string LyricsText(int i) const;
    void ClearLyrics();
    void SetLyricsCount(int n);
    void SetLyrics(int i, const std::string& language, const std::string& lyrics,
                   const std::string& description);

    int PictureCount() const;
    std::string PictureDescription(int i) const;
    std::string PictureTypeName(int i) const;
    std::string PictureExtension(int i) const;
    // The bytes of picture i as stored (an image file); null when there is no such picture.
    const std::vector<std::uint8_t>* PictureBytes(int i) const;
    // Writes the picture to baseName + "." + extension; the file name, or the failure.
    Status ExtractPicture(const std::string& baseName, int i, std::string& fileName) const;
    void ClearPictures();
    void SetPictureCount(int n);
    Status SetPicture(int i, const std::string& description, const std::string& fileName,
                      const std::string& mimeSubtype, std::uint8_t pictureType);

    int RatingCount() const;
    std::string RatingEmail(int i) const;
    std::string Rating(int i) const;
    void ClearRatings();
    void SetRatingCount(int n);
    void SetRating(int i, const std::string& email, const std::string& ratingText);

    int UserURLCount() const;
    std::string UserURLDescription(int i) const;
    std::string UserURL(int i) const;
    void ClearUserURLs();
    void SetUserURLCount(int n);
    void SetUserURL(int i, const std::string& description, const std::string& url);

    int TermsCount() const;
    std::string TermsLanguage(int i) const;
    std::string TermsText(int i) const;
    void ClearTerms();
    void SetTermsCount(int n);
    void SetTerms(int i, const std::string& language, const std::string& text);

    int CommercialCount() const;
    std::string CommercialDescription(int i) const;
    std::string CommercialSeller(int i) const;
    std::string CommercialContactURL(int i) const;
    std::string CommercialReceivedAsName(int i) const;
    std::string CommercialValidUntil(int i) const;
    std::string CommercialPrice(int i) const;
    std::string CommercialHasLogo(int i) const;
    Status ExtractCommercialLogo(const std::string& baseName, int i, std::string& fileName) const;
    void ClearCommercials();
    void SetCommercialCount(int n);
    Status SetCommercial(int i, const std::string& description, const std::string& logoFile,
                         const std::string& price, const std::string& validUntil,
                         std::uint8_t receivedAs, const std::string& contactURL,
                         const std::string& seller);

    // Lyrics3 access.
    void SetLyrics3Artist(const std::string& text) { m_lyrics3.SetArtist(text); }
    void SetLyrics3Album(const std::string& text) { m_lyrics3.SetAlbum(text); }
    void SetLyrics3Title(const std::string& text) { m_lyrics3.SetTitle(text); }
    void SetLyrics3Author(const std::string& text) { m_lyrics3.SetAuthor(text); }
    void ClearLyrics3Lyrics() { m_lyrics3.ClearLyrics(); }
    void ClearLyrics3Info() { m_lyrics3.ClearInfo(); }
    void ClearLyrics3Images() { m_lyrics3.ClearImages(); }

private:
    enum class Part { Read, Detect };
    Status load(const std::string& fileName, Part id3v2, Part id3v1, Part lyrics3,
                bool analyse, bool loadAudio);
    std::string v2Text(const char* id) const;
    std::string musicMatch(const std::string& description) const;
    std::string languageName(const std::string& code) const;
    std::string trackText(bool& fromV1) const;
    TTxtDateFrame2* dateFrame(const char* id) const;
    void setYearOf(const char* id, const std::string& year);
    void setDateOf(const char* id, const std::string& date, bool alwaysPresent);
    void takeInVersion3Date();
    void takeInStandIn(const char* id, bool keepValue);
    static std::string heldAs(const std::string& id);
    template <class T> T* nth(const char* id, int i) const;
    template <class T> void setCount(const char* id, int n);

    TMP3Options m_options;
    TLANObject m_languages;
    TMPEGObject m_mpeg;
    std::unique_ptr<TID32Object> m_id3v2;
    TID31Object m_id3v1;
    TLyrics3Object m_lyrics3;
    std::string m_attributes;
    std::string m_fileName;
    std::int64_t m_fileSize = -1;
    std::int64_t m_fileModified = 0; // with the size and inode: was the file changed since?
    std::uint64_t m_fileInode = 0;
    std::int64_t m_audioSize = -1;
    std::int64_t m_audioStart = -1;
    std::int64_t m_audioEnd = -1;
    bool m_audioLoaded = false;
    std::string m_id3v2Broken;
};
