/*
 * Describes the editor's single-value fields and its frame lists as fixed data, so that other code
 * can ask for a field's label, control, kind, frame and save box. The table and the AteField enum
 * form one structure: a field's enum value is its position in the table, and InfoOf relies on that
 * instead of searching. The ID3v1 test rests on the enum order as well. The frame lists are not in
 * the table and get their frame ids from a switch.
 */
#include "explorer/ate_fields.h"

namespace {

using F = AteField;
using K = AteFieldKind;

// Entries must stand in exactly the order of AteField, one per enumerator; one left out or swapped
// makes InfoOf describe the wrong field. The frame id is no unique key: TDRC serves both
// RecordingYear and RecordingDate, TMED and TCON each serve a choice and a free text, and OWNE
// serves three fields. Labels repeat too, such as "Title" for Title and V1Title, so fields are
// told apart by the enum value. Members are set by position, so an entry with a history has to
// spell out the save box before it, even when that is false.
const std::vector<AteFieldInfo> kFields = {
    {F::LeadArtist, "Lead Artist", "cbLeadArtist", K::Text, "TPE1", false, "tblArtists"},
    {F::FeaturedArtist, "Featured Artist", "edtFeaturedArtist", K::Text, "TFEA"},
    {F::Band, "Band/Orchestra/Accompanist", "cbBand", K::Text, "TPE2", false, "tblArtists"},
    {F::Conductor, "Conductor", "cbConductor", K::Text, "TPE3", false, "tblComposers"},
    {F::ArtistSort, "Artist Sort Order", "edtArtistSort", K::Text, "TSOP"},
    {F::ArtistURL, "Official Artist Web Page", "cbArtistURL", K::Url, "WOAR", false,
     "tblInternetURL"},
    {F::ContentGroup, "Description", "cbContentGroup", K::Text, "TIT1"},
    {F::Title, "Title", "cbTitle", K::Text, "TIT2", false, "tblTitles"},
    {F::Subtitle, "Subtitle", "cbSubtitle", K::Text, "TIT3", false, "tblSubtitles"},
    {F::Lyricist, "Lyricist", "cbLyricist", K::Text, "TEXT", false, "tblLyrics"},
    {F::Composer, "Composer", "cbComposer", K::Text, "TCOM", false, "tblComposers"},
    {F::TitleSort, "Title Sort Order", "edtTitleSort", K::Text, "TSOT"},
    {F::Copyright, "Copyright ©", "cbCopyright", K::Text, "TCOP", false, "tblCopyrights"},
    {F::Publisher, "Publisher", "cbPublisher", K::Text, "TPUB", false, "tblCopyrights"},
    {F::PublisherURL, "Publisher's Official Web Page", "cbPublisherURL", K::Url, "WPUB", false,
     "tblInternetURL"},
    {F::OriginalAlbum, "Original Album/Show", "cbOriginalAlbum", K::Text, "TOAL", false,
     "tblAlbums"},
    {F::OriginalArtist, "Original Artist", "cbOriginalArtist", K::Text, "TOPE", false,
     "tblArtists"},
    {F::OriginalLyricist, "Original Lyricist", "cbOriginalLyricist", K::Text, "TOLY", false,
     "tblLyrics"},
    {F::OriginalYear, "Org. Release Year", "edtOriginalYear", K::Year, "TDOR", true},
    {F::OriginalDate, "Org. Rel. Date", "edtOriginalDate", K::MonthDay, "TDOR", true},

    {F::Album, "Album", "cbAlbum", K::Text, "TALB", false, "tblAlbums"},
    {F::AlbumSort, "Album Sort Order", "edtAlbumSort", K::Text, "TSOA"},
    {F::SetSubtitle, "Set Subtitle", "edtSetSubtitle", K::Text, "TSST"},
    {F::AudioFileURL, "Official Audio File Web Page", "cbAudioFileURL", K::Url, "WOAF", false,
     "tblInternetURL"},
    {F::AudioSourceURL, "Audio Source Web Page", "cbAudioSourceURL", K::Url, "WOAS", false,
     "tblInternetURL"},
    {F::RadioURL, "Internet Radio Station URL", "cbRadioURL", K::Url, "WORS", false,
     "tblInternetURL"},
    {F::RadioOwner, "Internet Radio Station Owner", "edtRadioOwner", K::Text, "TRSO"},
    {F::RadioStation, "Internet Radio Station", "edtRadioStation", K::Text, "TRSN"},
    {F::Track, "Track / Total Tracks", "edtTrack", K::Pair, "TRCK", true},
    {F::Disc, "CD / Total CDs", "edtCD", K::Pair, "TPOS", true},
    {F::ProductionCredits, "Production Credits List", "edtProductionCredits", K::People, "TIPL"},
    {F::MusicianCredits, "Musician Credits List", "edtMusicianCredits", K::People, "TMCL"},
    {F::Produced, "Produced", "edtProduced", K::Text, "TPRO"},
    {F::Mood, "Mood", "cbMood", K::Special, "TMOO"},
    {F::Language, "Language", "cbLanguage", K::Choice, "TLAN"},
    {F::InitialKey, "Initial Key", "cbInitialKey", K::Text, "TKEY"},
    {F::Remix, "Remix", "cbRemix", K::Text, "TPE4", false, "tblRemixes"},
    {F::Media, "Media", "cbMedia", K::Choice, "TMED"},
    {F::DefinedMedia, "Defined Media", "cbDefinedMedia", K::Text, "TMED", false, "tblMediaDef"},
    {F::Genre, "Genre", "cbGenre", K::Choice, "TCON"},
    {F::DefinedGenre, "Defined Genre", "cbDefinedGenre", K::Text, "TCON", false, "tblGenreDef"},
    {F::BPM, "Beats Per Minute", "edtBPM", K::Tempo, "TBPM", true},
    {F::RecordingYear, "Recording Year", "edtRecordingYear", K::Year, "TDRC", true},
    {F::RecordingDate, "Recording Date", "edtRecordingDate", K::MonthDay, "TDRC", true},
    {F::ReleaseYear, "Release Year", "edtReleaseYear", K::Year, "TDRL", true},
    {F::ReleaseDate, "Release Date", "edtReleaseDate", K::MonthDay, "TDRL", true},
    {F::Studio, "Studio", "edtStudio", K::Text, "TSTU"},

    {F::CommercialURL, "Commercial Information", "cbCommercialURL", K::Url, "WCOM", false,
     "tblInternetURL"},
    {F::PaymentURL, "Payment Web Page", "cbPaymentURL", K::Url, "WPAY", false, "tblInternetURL"},
    {F::CopyrightURL, "Copyright/Legal Web Page", "cbCopyrightURL", K::Url, "WCOP", false,
     "tblInternetURL"},
    {F::SellerName, "Seller Name", "edtSellerName", K::Special, "OWNE"},
    {F::PricePaid, "Price Paid", "edtPricePaid", K::Special, "OWNE"},
    {F::PurchaseDate, "Date Of Purchase", "edtPurchaseDate", K::Date, "OWNE", true},

    {F::V1Title, "Title", "edtV1Title", K::Special, ""},
    {F::V1Artist, "Artist", "edtV1Artist", K::Special, ""},
    {F::V1Album, "Album", "edtV1Album", K::Special, ""},
    {F::V1Comment, "Comment", "edtV1Comment", K::Special, ""},
    {F::V1Genre, "Genre", "cbV1Genre", K::Special, ""},
    {F::V1Year, "Year", "edtV1Year", K::Special, "", true},
    {F::V1Track, "Track", "edtV1Track", K::Special, "", true},
    {F::EncodedBy, "Encoded By", "cbEncodedBy", K::Text, "TENC", false, "tblEncodedBy"},
    {F::FileOwner, "File Owner/Licensee", "edtFileOwner", K::Text, "TOWN"},
    {F::OriginalFilename, "Original Filename", "edtOriginalFilename", K::Text, "TOFN"},
    {F::SoftwareSettings, "Software/Hardware Settings", "cbSoftwareSettings", K::Text, "TSSE",
     false, "tblEncodedUsing"},
    {F::EncodingDate, "Encoding Date", "edtEncodingDate", K::Date, "TDEN", true},
    {F::MMTempo, "Tempo", "cbMMTempo", K::Special, ""},
    {F::MMSituation, "Situation", "cbMMSituation", K::Special, ""},
    {F::MMPreference, "Preference", "cbMMPreference", K::Special, ""},
    {F::MMBio, "Biography", "memMMBio", K::Special, ""},
};

} // namespace

// The reference is to the one static table and stays valid while the program runs. The vector is
// filled during static initialization, so neither this function nor InfoOf may be called from the
// initializer of a static object in another source file.
const std::vector<AteFieldInfo>& AteFieldTable()
{
    return kFields;
}

const AteFieldInfo& InfoOf(AteField field)
{
    // Title is the eighth enumerator, value 7, and so reads entry 7. The index is not
    // range-checked: a value cast from an int has to lie between 0 and kAteFieldCount - 1.
    return kFields[static_cast<std::size_t>(field)];
}

bool IsID3v1Field(AteField field)
{
    // Holds as long as the seven ID3v1 enumerators stay together, with V1Title first and V1Track
    // last; EncodedBy, the next one, is already outside. AteSession::CacheCurrent uses the answer
    // to decide which of its two save choices applies to a changed field.
    return field >= F::V1Title && field <= F::V1Track;
}

const char* FrameIDOf(AteList list)
{
    // Without a default label, a compiler that checks switches over enums can point out a list
    // added without a case. Other leaves the switch and gets the empty string below, so the result
    // is not null.
    switch (list) {
    case AteList::UserTexts:
        return "TXXX";
    case AteList::Lyrics:
        return "USLT";
    case AteList::Ratings:
        return "POPM";
    case AteList::Pictures:
        return "APIC";
    case AteList::UserURLs:
        return "WXXX";
    case AteList::Comments:
        return "COMM";
    case AteList::Terms:
        return "USER";
    case AteList::Commercials:
        return "COMR";
    case AteList::Other:
        break;
    }
    return "";
}
