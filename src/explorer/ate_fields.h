#pragma once

#include <QString>

#include <vector>

// The fields of the advanced tag editor that hold one value each, page by page.
enum class AteField {
    // "Artist, Song, Publisher, Cover, Text"
    LeadArtist,
    FeaturedArtist,
    Band,
    Conductor,
    ArtistSort,
    ArtistURL,
    ContentGroup,
    Title,
    Subtitle,
    Lyricist,
    Composer,
    TitleSort,
    Copyright,
    Publisher,
    PublisherURL,
    OriginalAlbum,
    OriginalArtist,
    OriginalLyricist,
    OriginalYear,
    OriginalDate,
    // "Media, Recording, Radio"
    Album,
    AlbumSort,
    SetSubtitle,
    AudioFileURL,
    AudioSourceURL,
    RadioURL,
    RadioOwner,
    RadioStation,
    Track,
    Disc,
    ProductionCredits,
    MusicianCredits,
    Produced,
    Mood,
    Language,
    InitialKey,
    Remix,
    Media,
    DefinedMedia,
    Genre,
    DefinedGenre,
    BPM,
    RecordingYear,
    RecordingDate,
    ReleaseYear,
    ReleaseDate,
    Studio,
    // "Purchase, License"
    CommercialURL,
    PaymentURL,
    CopyrightURL,
    SellerName,
    PricePaid,
    PurchaseDate,
    // "ID3 v1.x, MusicMatch, MPEG Info"
    V1Title,
    V1Artist,
    V1Album,
    V1Comment,
    V1Genre,
    V1Year,
    V1Track,
    EncodedBy,
    FileOwner,
    OriginalFilename,
    SoftwareSettings,
    EncodingDate,
    MMTempo,
    MMSituation,
    MMPreference,
    MMBio,
};
inline constexpr int kAteFieldCount = int(AteField::MMBio) + 1;

// How a field holds its value.
enum class AteFieldKind {
    Text,     // a text frame shown as it is
    Url,      // a link frame
    People,   // TIPL, TMCL: "role: name" per line
    Year,     // four digits or empty
    MonthDay, // "MM-DD"
    Pair,     // "n/m" (track, disc)
    Tempo,    // beats per minute, "DDD.FF"
    Date,     // "yyyy-MM-dd" (purchase, encoding)
    Choice,   // a name from a table (genre, media, language)
    Special,  // written by its own rule (mood, ownership, MusicMatch, ID3v1)
};

struct AteFieldInfo
{
    AteField field;
    const char* label;
    const char* objectName;
    AteFieldKind kind;
    const char* frameID;      // the ID3v2 frame, empty for ID3v1 and MusicMatch fields
    bool saveBox = false;     // written only while its save box is checked
    const char* history = ""; // the value history that fills its drop-down list
};

const AteFieldInfo& InfoOf(AteField field);
const std::vector<AteFieldInfo>& AteFieldTable();
bool IsID3v1Field(AteField field);

// The lists of frames: one row per frame.
enum class AteList {
    UserTexts,
    Lyrics,
    Ratings,
    Pictures,
    UserURLs,
    Comments,
    Terms,
    Commercials,
    Other
};
inline constexpr int kAteListCount = int(AteList::Other) + 1;

// The frame id of a list; empty for Other, which holds frames of any id without a control.
const char* FrameIDOf(AteList list);
