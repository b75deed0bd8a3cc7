// The pages and the bottom bar of the advanced tag editor.
#include "explorer/ui/ate/frm_ate.h"

#include "base/ui/components/labelled_combo_box.h"
#include "base/ui/components/labelled_date.h"
#include "base/ui/components/labelled_edit.h"
#include "base/ui/components/labelled_mask_edit.h"
#include "base/ui/components/labelled_spin.h"
#include "base/ui/components/labelled_track.h"
#include "base/ui/main_services.h"
#include "explorer/ui/ate/ate_list_panel.h"
#include "explorer/ui/ate/ate_memo_field.h"
#include "player/player_control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using F = AteField;

// Pages scroll when the window is smaller than they are.
QWidget* scrolling(QWidget* page, QWidget* parent)
{
    // The area takes ownership of the page, so the page builders can create their widgets without
    // a parent. Being resizable, the page fills the area when there is room and scroll bars appear
    // when there is not.
    auto* area = new QScrollArea(parent);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(page);
    return area;
}

// Offers "o", which ID3v2 uses for off key, then 17 notes and the same 17 as minor keys, 35
// entries in all.
QStringList keyOffers()
{
    QStringList keys = {"o"};
    const QStringList notes = {"Ab", "A",  "A#", "Bb", "B",  "C",  "C#", "Db", "D",
                               "D#", "Eb", "E",  "F",  "F#", "Gb", "G",  "G#"};
    keys += notes;
    // Runs over the separate list of notes, since appending to the list being looped over would be
    // unsafe. "F#" adds "F#m".
    for (const QString& note : notes)
        keys.append(note + "m");
    return keys;
}

// Fields in a grid of columns, row by row.
QGridLayout* fieldGrid(std::initializer_list<std::initializer_list<QWidget*>> rows)
{
    // Created without a parent: the caller sets it on a widget or adds it to another layout, which
    // then owns it and places the fields.
    auto* grid = new QGridLayout;
    int r = 0;
    for (const auto& row : rows) {
        int c = 0;
        for (QWidget* w : row) {
            // A null entry leaves its cell empty but still counts as a column, so the entries
            // after it stay in line with the rows above.
            if (w)
                grid->addWidget(w, r, c);
            ++c;
        }
        ++r;
    }
    // Done last, when the grid knows its widest row. Equal stretch gives all columns the same
    // share of spare width.
    for (int c = 0; c < grid->columnCount(); ++c)
        grid->setColumnStretch(c, 1);
    return grid;
}

} // namespace

// Single place where the editor's fields are made. The table behind InfoOf supplies label, object
// name and kind; the kind picks the widget, and the default branch decides the rest by field. Page
// builders must call it before they use Field() for the same field, because that lookup throws for
// a missing entry.
TLabelledField* TfrmATE::makeField(AteField field, QWidget* parent)
{
    const AteFieldInfo& info = InfoOf(field);
    TLabelledField* widget = nullptr;
    // Shared by the ID3v2 years and the ID3v1 year, which come from different branches. The
    // validator takes up to four digits and also none, so a year can be emptied; the placeholder
    // then shows "none".
    const auto yearEdit = [&] {
        auto* e = new TLabelledEdit(info.label, parent);
        e->Editor()->setValidator(
            new QRegularExpressionValidator(QRegularExpression("\\d{0,4}"), e));
        e->Editor()->setPlaceholderText("none");
        return e;
    };
    switch (info.kind) {
    case AteFieldKind::Year:
        widget = yearEdit();
        break;
    case AteFieldKind::MonthDay: {
        auto* e = new TLabelledMaskEdit(info.label, parent);
        // Two digits, a dash and two digits, with underscores for places not yet filled, as in
        // "12-31".
        e->SetInputMask("99-99;_");
        widget = e;
        break;
    }
    case AteFieldKind::Pair:
        widget = new TLabelledTrack(info.label, parent);
        break;
    case AteFieldKind::Tempo: {
        auto* e = new TLabelledMaskEdit(info.label, parent);
        e->SetInputMask(TLabelledMaskEdit::DecimalMask(3, 2));
        // Three digits before the point and two after it make five places, so the cleared text has
        // five zeros. It must change along with the mask.
        e->SetClearText("00000");
        widget = e;
        break;
    }
    case AteFieldKind::Date:
        widget = new TLabelledDate(info.label, parent);
        break;
    case AteFieldKind::People:
        widget = new TAteMemoField(info.label, 3, parent);
        break;
    default:
        // The order of these tests matters. Biography, ID3v1 year and ID3v1 track are picked by
        // name first, so they keep their special widgets even if the table gives them a history.
        if (field == F::MMBio) {
            widget = new TAteMemoField(info.label, 4, parent);
        } else if (field == F::V1Year) {
            widget = yearEdit();
        } else if (field == F::V1Track) {
            auto* spin = new TLabelledSpin(info.label, parent);
            // The ID3v1.1 track number is a single byte, hence 255 as the upper end. Zero is the
            // format's way of saying that there is no track.
            spin->SetRange(0, 255);
            // The next test reads the first character of the history name: an empty name means no
            // history, and the pointer must not be null. Fields with a history get an editable
            // combo box, as do the few named ones that offer suggestions.
            widget = spin;
        } else if (*info.history || field == F::ContentGroup || field == F::Mood ||
                   field == F::InitialKey || field == F::MMTempo || field == F::MMSituation ||
                   field == F::MMPreference) {
            widget = new TLabelledComboBox(info.label, TLabelledComboBox::Kind::Editable, parent);
        } else if (info.kind == AteFieldKind::Choice || field == F::V1Genre) {
            // Here the user can only pick from the list. The genre belongs here because ID3v1
            // stores it as a number and has no place for free text.
            widget =
                new TLabelledComboBox(info.label, TLabelledComboBox::Kind::DropDownList, parent);
        } else {
            auto* e = new TLabelledEdit(info.label, parent);
            // ID3v1 gives title, artist and album 30 bytes each. Version 1.1 takes two of the
            // comment's 30 for a zero byte and the track number, which leaves 28.
            if (field == F::V1Title || field == F::V1Artist || field == F::V1Album)
                e->SetMaxLength(30);
            else if (field == F::V1Comment)
                e->SetMaxLength(28);
            widget = e;
        }
        break;
    }
    // Set for every kind of widget after the switch, so each case only has to create its widget
    // and give it its own limits.
    widget->setObjectName(info.objectName);
    widget->SetSaveBoxVisible(info.saveBox);
    // The same three ID3v1 fields become combo boxes instead of plain edits when they have a
    // history, and need the 30 character limit there too.
    if (auto* combo = qobject_cast<TLabelledComboBox*>(widget);
        combo && combo->ComboKind() == TLabelledComboBox::Kind::Editable) {
        if (field == F::V1Title || field == F::V1Artist || field == F::V1Album)
            combo->SetMaxLength(30);
    }
    // Registers the field for Field() and for the code that goes through all fields. Making a
    // field twice would replace this pointer and leave the first widget on the page without a link
    // to it.
    m_fields[field] = widget;
    // Connected last, after the limits and names are set, so that setting up the widget does not
    // count as an edit. The field is captured by value because the lambdas outlive this call.
    connect(widget, &TLabelledField::changed, this, [this, field] { fieldEdited(field); });
    connect(widget, &TLabelledField::left, this, [this, field] { fieldLeft(field); });
    return widget;
}

// Creates a list panel and stores it for ListPanel(). Buttons and signals come later, in
// connectLists, which expects every list to have been through here.
TAteListPanel* TfrmATE::makePanel(AteList list, const QString& title, const QStringList& headers,
                                  QWidget* parent)
{
    // Indexed with the number of the list, so the names must stand in the order of the AteList
    // values. A list added to that type needs its name at the matching place.
    static const char* const kNames[] = {"lstUserTexts", "lstLyrics",      "lstRatings",
                                         "lstPictures",  "lstUserURLs",    "lstComments",
                                         "lstTerms",     "lstCommercials", "lstOtherFrames"};
    auto* panel = new TAteListPanel(title, headers, kNames[int(list)], parent);
    m_panels[std::size_t(list)] = panel;
    return panel;
}

// Building a page also fills m_fields and m_panels, so all six must exist before values are shown
// or the lists are connected.
void TfrmATE::buildPages(QTabWidget* tabs)
{
    tabs->addTab(scrolling(buildArtistPage(), tabs), "&Artist, Song, Publisher, Cover, Text");
    tabs->addTab(scrolling(buildMediaPage(), tabs), "&Media, Recording, Radio");
    tabs->addTab(scrolling(buildMiscPage(), tabs), "M&iscellaneous");
    tabs->addTab(scrolling(buildPurchasePage(), tabs), "P&urchase, License");
    tabs->addTab(scrolling(buildV1Page(), tabs), "ID3 v&1.x, MusicMatch, MPEG Info");
    tabs->addTab(scrolling(buildOtherPage(), tabs), "O&ther Frames");
}

QWidget* TfrmATE::buildArtistPage()
{
    auto* page = new QWidget;
    page->setObjectName("pageArtist");
    const auto f = [&](AteField field) { return makeField(field, page); };
    // Braced lists are evaluated from left to right, so the fields are created row by row. Qt's
    // default tab order follows creation, and moving an entry here therefore moves its place in
    // the keyboard order too.
    auto* grid = fieldGrid({{f(F::LeadArtist), f(F::FeaturedArtist), f(F::Band)},
                            {f(F::Conductor), f(F::ArtistSort), f(F::ArtistURL)},
                            {f(F::ContentGroup), f(F::Title), f(F::Subtitle)},
                            {f(F::Lyricist), f(F::Composer), f(F::TitleSort)},
                            {f(F::Copyright), f(F::Publisher), f(F::PublisherURL)},
                            {f(F::OriginalAlbum), f(F::OriginalArtist), f(F::OriginalLyricist)},
                            {f(F::OriginalYear), f(F::OriginalDate), nullptr}});
    // The cast is not checked at run time. It holds because makeField names this field among those
    // that get an editable combo box; changing that choice must change this line as well. The
    // offers end in a blank, except "Medley", so that a number or name can be typed right behind
    // them.
    static_cast<TLabelledComboBox*>(Field(F::ContentGroup))
        ->SetItems({"Song ", "Symphony ", "Aria ", "Piano Concerto ", "Tone Poem ", "Medley"});
    auto* texts =
        makePanel(AteList::UserTexts, "User Defined Text", {"Description", "Content"}, page);
    auto* lyrics = makePanel(AteList::Lyrics, "Unsynchronized Lyrics Text",
                             {"Language", "Description", "Content"}, page);
    auto* lists = new QHBoxLayout;
    lists->addWidget(texts, 1);
    lists->addWidget(lyrics, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    // Only the lists have a stretch factor, so extra height goes to them and the fields keep their
    // natural height.
    layout->addLayout(lists, 1);
    return page;
}

QWidget* TfrmATE::buildMediaPage()
{
    auto* page = new QWidget;
    page->setObjectName("pageMedia");
    const auto f = [&](AteField field) { return makeField(field, page); };
    auto* cdIdentifier = new QWidget(page);
    {
        auto* row = new QHBoxLayout(cdIdentifier);
        row->setContentsMargins(0, 0, 0, 0);
        auto* caption = new QLabel("Music CD Identifier", cdIdentifier);
        auto* edit = new QLineEdit(cdIdentifier);
        edit->setObjectName("edtMusicCDIdentifier");
        edit->setEnabled(false);
        edit->setToolTip("The file's CD identifier is kept as it is");
        auto* get = new QPushButton("Get", cdIdentifier);
        get->setObjectName("btnGetMCDI");
        get->setEnabled(false);
        auto* column = new QVBoxLayout;
        column->addWidget(caption);
        auto* line = new QHBoxLayout;
        line->addWidget(edit, 1);
        line->addWidget(get);
        column->addLayout(line);
        row->addLayout(column);
    }
    auto* people = new QWidget(page);
    {
        auto* row = new QHBoxLayout(people);
        row->setContentsMargins(0, 0, 0, 0);
        // These two fields are made here instead of in the grid below, since each is stacked above
        // its own button. That also places them before the grid's fields in the order of creation.
        for (F field : {F::ProductionCredits, F::MusicianCredits}) {
            auto* column = new QVBoxLayout;
            column->addWidget(f(field));
            auto* edit = new QPushButton("Edit...", people);
            edit->setObjectName(field == F::ProductionCredits ? "btnEditProductionCredits"
                                                              : "btnEditMusicianCredits");
            // The field is captured by value: the loop variable is gone by the time the button is
            // clicked.
            connect(edit, &QPushButton::clicked, this, [this, field] {
                AteTextInput input;
                input.text = Field(field)->Text();
                const QString title = InfoOf(field).label;
                // The same dialog as for the text lists, with language and description switched
                // off, so only the text of the answer is used.
                AteTextDialogSpec spec{"Orvane - Edit " + title, "Edit " + title, false, false};
                if (!m_dialogs->EditText(this, spec, input))
                    return;
                // The text is set by the program and not typed, so fieldEdited is called here to
                // have it treated like an edit by the user. Cancelling returns before either call
                // and leaves the field alone.
                Field(field)->SetText(input.text);
                fieldEdited(field);
            });
            column->addWidget(edit, 0, Qt::AlignRight);
            row->addLayout(column);
        }
    }
    auto* grid = fieldGrid({{f(F::Album), f(F::AlbumSort), f(F::SetSubtitle)},
                            {cdIdentifier, f(F::AudioFileURL), f(F::AudioSourceURL)},
                            {f(F::RadioURL), f(F::RadioOwner), f(F::RadioStation)},
                            {f(F::Track), f(F::Disc), f(F::Produced)},
                            {f(F::Mood), f(F::Language), f(F::InitialKey)},
                            {f(F::Remix), f(F::Media), f(F::DefinedMedia)},
                            {f(F::Genre), f(F::DefinedGenre), f(F::BPM)},
                            {f(F::RecordingYear), f(F::RecordingDate), f(F::Studio)},
                            {f(F::ReleaseYear), f(F::ReleaseDate), nullptr}});
    // The grid has nine rows, 0 to 8, at this point, so the row count places this block in row 9,
    // below them and across all three columns.
    grid->addWidget(people, grid->rowCount(), 0, 1, 3);
    // Mood and initial key are both on makeField's list of editable combo boxes, which these casts
    // rely on. Being editable, they still take values that are not offered.
    static_cast<TLabelledComboBox*>(Field(F::Mood))
        ->SetItems({"Wild", "Upbeat", "Morose", "Mellow", "Tranquil", "Comatose"});
    static_cast<TLabelledComboBox*>(Field(F::InitialKey))->SetItems(keyOffers());
    auto* ratings = makePanel(AteList::Ratings, "Popularimeter", {"E-Mail Adress", "Rating"}, page);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addWidget(ratings, 1);
    return page;
}

QWidget* TfrmATE::buildMiscPage()
{
    auto* page = new QWidget;
    page->setObjectName("pageMisc");
    auto* comments =
        makePanel(AteList::Comments, "Comments", {"Language", "Description", "Content"}, page);
    auto* pictures =
        makePanel(AteList::Pictures, "Attached Pictures", {"Description", "Type", "Format"}, page);
    auto* urls =
        makePanel(AteList::UserURLs, "User-defined URLs", {"Description", "Content"}, page);
    // showPicture writes to this label without testing it, so it must exist before a picture row
    // can become current.
    m_preview = new QLabel(page);
    m_preview->setObjectName("imgPicturePreview");
    m_preview->setAlignment(Qt::AlignCenter);
    m_previewArea = new QScrollArea(page);
    m_previewArea->setObjectName("sbPicturePreview");
    // The same size as kPreviewSize in the file with the list handlers, which works out the
    // smallest label from it.
    m_previewArea->setFixedSize(369, 369);
    m_previewArea->setAlignment(Qt::AlignCenter);
    // The scroll area becomes the label's new parent and owns it from here on.
    m_previewArea->setWidget(m_preview);
    // The label keeps the size showPicture gives it. If the area were allowed to resize it, the
    // label would be fitted to the viewport instead.
    m_previewArea->setWidgetResizable(false);
    auto* pictureRow = new QHBoxLayout;
    pictureRow->addWidget(pictures, 1);
    pictureRow->addWidget(m_previewArea);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(comments, 1);
    // The row with the pictures gets twice the spare height of the comments and of the URLs.
    layout->addLayout(pictureRow, 2);
    layout->addWidget(urls, 1);
    return page;
}

QWidget* TfrmATE::buildPurchasePage()
{
    auto* page = new QWidget;
    page->setObjectName("pagePurchase");
    const auto f = [&](AteField field) { return makeField(field, page); };
    auto* grid = fieldGrid({{f(F::CommercialURL), f(F::PaymentURL), f(F::CopyrightURL)},
                            {f(F::SellerName), f(F::PricePaid), f(F::PurchaseDate)}});
    // There is no description column, in line with textSpecOf, which switches the description off
    // for this list.
    auto* terms = makePanel(AteList::Terms, "Terms Of Use", {"Language", "Content"}, page);
    auto* commercials = makePanel(AteList::Commercials, "Commercial",
                                  {"Description", "Seller Name", "Contact Web page", "Recieved As",
                                   "Valid Until", "Price", "Seller Logo"},
                                  page);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addWidget(terms, 1);
    layout->addWidget(commercials, 1);
    return page;
}

QWidget* TfrmATE::buildV1Page()
{
    auto* page = new QWidget;
    page->setObjectName("pageV1");
    const auto f = [&](AteField field) { return makeField(field, page); };
    auto* v1 = new QGroupBox("ID3 v1.1", page);
    // setLayout hands the grid to the group box, which also becomes the parent of whatever is
    // added to it later.
    v1->setLayout(fieldGrid({{f(F::V1Title), f(F::V1Artist)},
                             {f(F::V1Album), f(F::V1Comment)},
                             {f(F::V1Genre), f(F::V1Year)},
                             {f(F::V1Track), nullptr}}));
    auto* copyV1 = new QPushButton("Copy ID3v1.1->ID3v2.4", v1);
    copyV1->setObjectName("btnCopyV1ToV2");
    auto* copyV2 = new QPushButton("Copy ID3v2.4->ID3v1.1", v1);
    copyV2->setObjectName("btnCopyV2ToV1");
    connect(copyV1, &QPushButton::clicked, this, &TfrmATE::btnCopyV1ToV2Click);
    connect(copyV2, &QPushButton::clicked, this, &TfrmATE::btnCopyV2ToV1Click);
    auto* copies = new QHBoxLayout;
    copies->addWidget(copyV1);
    copies->addWidget(copyV2);
    copies->addStretch();
    // fieldGrid returns a grid layout, so this cast fits. The fields take rows 0 to 3; the buttons
    // go into row 4 across both columns, and a further row of fields would have to push them down.
    static_cast<QGridLayout*>(v1->layout())->addLayout(copies, 4, 0, 1, 2);

    auto* v2 = new QGroupBox("ID3 v2.4.0", page);
    auto* fileName = new QPushButton("Use file name", v2);
    fileName->setObjectName("btnOriginalFilename");
    fileName->setToolTip("The current file's name without its folder");
    connect(fileName, &QPushButton::clicked, this, [this] {
        // Takes the name from the session at the moment of the click, so it is right for whichever
        // file of the series is shown: "/music/a.mp3" gives "a.mp3". fieldEdited then has it
        // treated as an edit, like the text from the credits dialog.
        Field(F::OriginalFilename)->SetText(QFileInfo(m_session->CurrentFile()).fileName());
        fieldEdited(F::OriginalFilename);
    });
    // The plain button takes the free cell beside the encoding date, as the grid accepts any
    // widget and not only fields.
    auto* v2grid = fieldGrid({{f(F::EncodedBy), f(F::FileOwner)},
                              {f(F::OriginalFilename), f(F::SoftwareSettings)},
                              {f(F::EncodingDate), fileName}});
    v2->setLayout(v2grid);

    auto* mm = new QGroupBox("MusicMatch Jukebox", page);
    mm->setLayout(fieldGrid({{f(F::MMTempo), f(F::MMSituation), f(F::MMPreference)}}));
    // The three combo boxes fill row 0, so the biography goes below them over the full width. It
    // is made after them and so also follows them in the tab order.
    static_cast<QGridLayout*>(mm->layout())->addWidget(f(F::MMBio), 1, 0, 1, 3);
    // These three are editable combo boxes by name in makeField; the items are suggestions, and
    // other text can be entered.
    static_cast<TLabelledComboBox*>(Field(F::MMTempo))
        ->SetItems({"Fast", "Pretty Fast", "Moderate", "Pretty Slow", "Slow"});
    static_cast<TLabelledComboBox*>(Field(F::MMSituation))
        ->SetItems(
            {"Dance", "Romantic", "Dinner", "Background", "Seasonal", "Rave", "Drunken Brawl"});
    static_cast<TLabelledComboBox*>(Field(F::MMPreference))
        ->SetItems({"Excellent", "Very Good", "Good", "Fair", "Poor", "Bad Taste"});

    auto* info = new QGroupBox("MPEG Info", page);
    m_info = new QLabel(info);
    m_info->setObjectName("lblMPEGInfo");
    // Lets the user mark and copy the information although it is a label and cannot be edited.
    m_info->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_info->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto* infoLayout = new QVBoxLayout(info);
    infoLayout->addWidget(m_info);

    auto* left = new QVBoxLayout;
    left->addWidget(v1);
    left->addWidget(v2);
    left->addWidget(mm);
    // Takes up the spare height, so the three groups stay together at the top.
    left->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left, 2);
    layout->addWidget(info, 1);
    return page;
}

QWidget* TfrmATE::buildOtherPage()
{
    auto* page = new QWidget;
    page->setObjectName("pageOther");
    auto* note = new QLabel("Frames without a field of their own on the other pages. Frames "
                            "kept as raw data are written back as they are.",
                            page);
    note->setWordWrap(true);
    // Its Add button offers only kinds that no page has a control for, as addOtherFrame filters
    // them, so a frame is not edited in two places.
    auto* other = makePanel(AteList::Other, "Other Frames", {"Frame", "Kind", "Content"}, page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(note);
    layout->addWidget(other, 1);
    return page;
}

// Builds the status line, the option boxes and the command buttons and stores those that other
// methods need in members. It only wires them; the settings behind the boxes are not read here.
QWidget* TfrmATE::buildBottomBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName("panelBottom");
    m_editing = new QLabel(bar);
    m_editing->setObjectName("lblEditing");
    m_progress = new QProgressBar(bar);
    m_progress->setObjectName("pbSeries");
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(12);
    auto* capitalizer = new QToolButton(bar);
    capitalizer->setObjectName("btnCapitalizer");
    capitalizer->setText("Aa");
    capitalizer->setToolTip("Word replacer and capitalizer settings");
    connect(capitalizer, &QToolButton::clicked, this, [this] {
        // The settings are shown first and reloaded after, so that changes made in the first call
        // are there when the second one runs.
        m_services.ShowTextTransformSettings(1);
        m_services.ReloadTextTransformSettings();
    });
    // The object name is what OptionBox takes as its argument, so renaming a box here affects
    // whoever looks it up.
    const auto box = [bar](const QString& text, const char* name) {
        auto* b = new QCheckBox(text, bar);
        b->setObjectName(name);
        return b;
    };
    m_remixAsComment = box("Use Remix as ID3 v1 Comment", "chkRemixAsComment");
    m_autoTrack = box("Auto Inc./Dec. Track", "chkAutoTrack");
    m_saveV1 = box("Save ID3 v1.1", "chkSaveID3v1");
    m_saveV2 = box("Save ID3 v2.4.0", "chkSaveID3v2");
    m_capitalize = box("Capitalize", "chkCapitalize");
    m_autoConvert = box("Auto convert ID3v2->ID3v1", "chkAutoConvert");
    m_autoPlay = box("Auto Play Track", "chkAutoPlay");
    // toggled also comes when the program changes a box, not just on a click, so updateEnabled
    // runs in both cases. Setting a box to the state it already has sends nothing.
    connect(m_saveV1, &QCheckBox::toggled, this, [this] { updateEnabled(); });
    connect(m_saveV2, &QCheckBox::toggled, this, [this] { updateEnabled(); });
    const auto button = [bar](const QString& text, const char* name) {
        auto* b = new QPushButton(text, bar);
        b->setObjectName(name);
        return b;
    };
    m_save = button("&Save", "btnSave");
    // Replaces the Alt shortcut that the "&" in the caption has set up. Changing the caption later
    // would set that one again and drop Ctrl+S, so the shortcut has to be set after the text.
    m_save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m_save->setToolTip("Write this file's tags now (Ctrl+S)");
    m_clear = button("C&lear", "btnClear");
    m_clear->setToolTip("Empty every field that is not locked and every list row not kept");
    m_exit = button("E&xit", "btnExit");
    m_previous = button("&Previous", "btnPrevious");
    m_all = button("&All", "btnAll");
    m_all->setToolTip("Cache this file and every following one, then write them all");
    m_next = button("&Next", "btnNext");
    // Push buttons in a dialog are auto-default unless told otherwise. Without these two calls,
    // pressing Enter in a field could trigger Next and move on to another file.
    m_next->setDefault(false);
    m_next->setAutoDefault(false);
    connect(m_save, &QPushButton::clicked, this, &TfrmATE::btnSaveClick);
    connect(m_clear, &QPushButton::clicked, this, &TfrmATE::btnClearClick);
    connect(m_exit, &QPushButton::clicked, this, &TfrmATE::btnExitClick);
    connect(m_previous, &QPushButton::clicked, this, &TfrmATE::btnPreviousClick);
    connect(m_all, &QPushButton::clicked, this, &TfrmATE::btnAllClick);
    connect(m_next, &QPushButton::clicked, this, &TfrmATE::btnNextClick);

    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(m_editing);
    progressRow->addWidget(m_progress, 1);
    progressRow->addWidget(capitalizer);
    auto* options = new QGridLayout;
    options->addWidget(m_remixAsComment, 0, 0);
    options->addWidget(m_autoTrack, 0, 1);
    options->addWidget(m_saveV1, 0, 2);
    options->addWidget(m_saveV2, 0, 3);
    options->addWidget(m_capitalize, 1, 0);
    options->addWidget(m_autoConvert, 1, 1);
    options->addWidget(m_autoPlay, 1, 2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_save, m_clear, m_exit})
        buttons->addWidget(b);
    // The stretch separates the two groups: commands for the form on the left, moving through the
    // series on the right.
    buttons->addStretch();
    for (QPushButton* b : {m_previous, m_all, m_next})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(bar);
    // The bar is nested in the dialog, so it adds no margin of its own around its contents.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(progressRow);
    layout->addLayout(options);
    layout->addLayout(buttons);
    return bar;
}
