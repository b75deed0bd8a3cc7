/*
 * Builds the page's tag fields from the kFieldSpecs table and moves values between those widgets
 * and the state kept for each file. The widgets are filled from the file's own tags, from earlier
 * cache files, from the values kept at an earlier visit, or from the name matched against the
 * template. keepCurrentValues goes the other way and stores just the values that were matched,
 * changed or carried along by a lock. The map m_fields, filled through addField while the box is
 * built, is what the other methods look widgets up in, so makeFieldsBox has to run before them.
 * m_touched links matchCurrent to keepCurrentValues by marking the fields the name supplied.
 */
#include "wizards/naming/ui/frm_filename_to_tag.h"

#include "base/files/local_path.h"
#include "base/settings/mp3_options.h"
#include "base/ui/components/labelled_combo_box.h"
#include "base/ui/components/labelled_edit.h"
#include "base/ui/components/labelled_mask_edit.h"
#include "base/ui/components/labelled_track.h"
#include "base/ui/main_services.h"
#include "tags/mp3/mp3_object.h"
#include "tags/tables/genre_object.h"
#include "tags/tables/media_object.h"
#include "tools/bpm_counter.h"
#include "wizards/naming/ui/filename_to_tag_fields.h"
#include "wizards/naming/ui/naming_dialogs.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QToolButton>

// The step page's fields: building them, filling them from the file, its cache files and the
// name, and keeping what they show as the file's values.

using namespace filenametotag;
using F = SimpleField;

// Walks kFieldSpecs in order and gives each field one grid cell: the widget, and beside it the
// tempo button or the two template buttons where they apply. The order of the table is therefore
// the order on screen.
QGroupBox* TfrmFilenameToTag::makeFieldsBox(QWidget* page)
{
    auto* fieldsBox = new QGroupBox("Fields", page);
    auto* grid = new QGridLayout(fieldsBox);
    grid->setVerticalSpacing(2);
    const auto year = [fieldsBox](const QString& caption) {
        auto* e = new TLabelledEdit(caption, fieldsBox);
        // Zero digits are accepted as well, so a year can be emptied. The edit owns the validator
        // and deletes it with itself.
        e->Editor()->setValidator(
            new QRegularExpressionValidator(QRegularExpression("\\d{0,4}"), e));
        return e;
    };
    const auto date = [fieldsBox](const QString& caption) {
        auto* e = new TLabelledMaskEdit(caption, fieldsBox);
        e->SetInputMask("99-99;0");
        return e;
    };
    constexpr int kColumns = 3;
    int at = 0;
    for (const FieldSpec& spec : kFieldSpecs) {
        const QString caption = QString::fromUtf8(spec.caption);
        TLabelledField* widget = nullptr;
        switch (spec.field) {
        case F::Genre:
        case F::Media: {
            auto* combo =
                new TLabelledComboBox(caption, TLabelledComboBox::Kind::DropDownList, fieldsBox);
            combo->setToolTip("<Unable to be read from filename>");
            combo->SetItems(spec.field == F::Genre ? sortedNames(TGenreObject().Names())
                                                   : sortedNames(TMediaObject().Names()));
            widget = combo;
            break;
        }
        case F::RecordingYear:
        case F::ReleaseYear:
            widget = year(caption);
            break;
        case F::RecordingDate:
        case F::ReleaseDate:
            widget = date(caption);
            break;
        case F::Track:
        case F::Disc:
            widget = new TLabelledTrack(caption, fieldsBox);
            break;
        case F::BPM: {
            auto* bpm = new TLabelledMaskEdit(caption, fieldsBox);
            bpm->SetInputMask(TLabelledMaskEdit::DecimalMask(3, 2));
            bpm->SetClearText("00000");
            widget = bpm;
            break;
        }
        default:
            if (spec.history) {
                auto* combo =
                    new TLabelledComboBox(caption, TLabelledComboBox::Kind::Editable, fieldsBox);
                // Marks the combo box as having a history. addToHistories reads this property back
                // and passes over combo boxes without it, such as genre and media.
                combo->setProperty("historyTable", QString(spec.history));
                widget = combo;
            } else {
                widget = new TLabelledEdit(caption, fieldsBox);
            }
            break;
        }
        widget->setObjectName(spec.objectName);
        widget->SetSaveBoxVisible(HasSaveBox(spec.field));
        addField(spec.field, widget);

        auto* cell = new QHBoxLayout;
        cell->setSpacing(2);
        cell->addWidget(widget, 1);
        if (spec.field == F::BPM) {
            m_bpmEdit = new QPushButton("Edit", fieldsBox);
            m_bpmEdit->setObjectName("btnBPMEdit");
            m_bpmEdit->setToolTip("Counts the beats per minute");
            connect(m_bpmEdit, &QPushButton::clicked, this, [this] {
                // No value means that no tempo was counted, and the field then stays as it is. The
                // save box is ticked explicitly because the changed handler in addField does so
                // only when the text differs, and counting the same tempo again should still mark
                // it for writing.
                if (const std::optional<QString> tempo = countBPM()) {
                    Field(F::BPM)->SetText(TBPMCounter::MaskText(*tempo));
                    Field(F::BPM)->SetSaved(true);
                }
            });
            cell->addWidget(m_bpmEdit, 0, Qt::AlignBottom);
        }
        // A negative marker means that the field has no number in a template, so it gets no
        // buttons.
        if (spec.marker >= 0) {
            // The first percent sign stays literal and %1 is replaced by the marker padded to two
            // digits: marker 7 gives "%07", and the buttons are named btnAdd07 and btnRemove07.
            const QString code = QString("%%1").arg(spec.marker, 2, 10, QChar('0'));
            auto* add = new QToolButton(fieldsBox);
            add->setText(code);
            add->setObjectName("btnAdd" + code.mid(1));
            add->setToolTip("Copies the field's number into the Template Format box");
            auto* drop = new QToolButton(fieldsBox);
            drop->setText("-");
            drop->setObjectName("btnRemove" + code.mid(1));
            drop->setToolTip(
                QString("Removes the field's number (%1) from the Template Format box").arg(code));
            // The code is captured by value, since the loop variable is gone by the time of the
            // click. It is appended at the end of the template, wherever the cursor stands.
            connect(add, &QToolButton::clicked, this, [this, code] {
                m_format->setText(m_format->text() + code);
                formatEdited();
            });
            connect(drop, &QToolButton::clicked, this, [this, code] {
                QString text = m_format->text();
                // Takes out the first occurrence alone; a template that holds the code twice needs
                // a second click.
                const qsizetype i = text.indexOf(code);
                if (i >= 0)
                    m_format->setText(text.remove(i, code.size()));
                formatEdited();
            });
            cell->addWidget(add, 0, Qt::AlignBottom);
            cell->addWidget(drop, 0, Qt::AlignBottom);
        }
        // Fills the grid row by row: with three columns the fifth field (at = 4) lands in row 1,
        // column 1.
        grid->addLayout(cell, at / kColumns, at % kColumns);
        ++at;
    }
    for (int c = 0; c < kColumns; ++c)
        grid->setColumnStretch(c, 1);
    auto* hint = new QLabel("Use %99 in the Template Format to remove unwanted information from "
                            "the filename.",
                            fieldsBox);
    // Rounds up to the first free row: 16 fields use rows 0 to 5 and (16 + 2) / 3 = 6, while 18
    // fields fill the same rows exactly and also give 6.
    grid->addWidget(hint, (at + kColumns - 1) / kColumns, 0, 1, kColumns);

    return fieldsBox;
}

// Registers the widget under its field and connects the handlers that react to the user. Fields
// missing from m_fields make the at() lookups elsewhere throw, so each widget has to come through
// here.
void TfrmFilenameToTag::addField(SimpleField field, TLabelledField* widget)
{
    m_fields[field] = widget;
    // A year, date, tempo or position the user types is meant to be written: its save box
    // follows. The box itself stays the user's to clear.
    connect(widget, &TLabelledField::changed, this, [this, field, widget] {
        // Comparing with the last text keeps a change signal that leaves the text alone from
        // ticking the box again, which would undo the user's clearing of it.
        if (widget->IsSaveBoxVisible() && widget->Text() != m_lastText[field])
            widget->SetSaved(true);
        // Has to follow the comparison above, which needs the previous text. It is also kept for
        // fields whose save box is hidden.
        m_lastText[field] = widget->Text();
    });
    if (isTextField(field))
        connect(widget, &TLabelledField::left, this, [this, widget] {
            // The transforms run when the field is left and not at each keystroke, so they do not
            // rewrite a word while it is being typed.
            if (m_capitalizer->isChecked() && !widget->Text().isEmpty())
                widget->SetText(m_services.ApplyTextTransforms(widget->Text()));
        });
}

// Finds the widget for a template number by searching the table, and gives null for a number no
// field has. Pass a marker of 0 or more, since fields without a number hold a negative one.
TLabelledField* TfrmFilenameToTag::FieldBox(int marker) const
{
    for (const FieldSpec& spec : kFieldSpecs)
        if (spec.marker == marker)
            return m_fields.at(spec.field);
    return nullptr;
}

// Fills the unlocked fields from the file's own tags. A failed read, a locked field or an empty
// value leaves the widget's text as it was, so text from the previous file can remain. With no tag
// found, the two save check boxes keep their state too.
void TfrmFilenameToTag::loadOwnTags(const FileState& state)
{
    TMP3Object own(ReadMP3Options(m_settings));
    const bool read = bool(own.LoadFromFile(LocalPath(state.file), false));
    for (auto& [field, widget] : m_fields) {
        auto* position = qobject_cast<TLabelledTrack*>(widget);
        // A position field can have its number locked on its own, and that lock also keeps the
        // tag's value out.
        const bool locked = widget->IsLocked() || (position && position->IsCurrentLocked());
        QString value = read && !locked ? ownValue(own, field) : QString();
        if (!value.isEmpty()) {
            // The tempo is brought into the form its mask expects, text fields get the chosen
            // transforms, and the rest, such as years, goes in unaltered.
            if (field == F::BPM)
                value = TBPMCounter::MaskText(value);
            else if (isTextField(field))
                value = transformed(value);
            widget->SetText(value);
            widget->SetSaved(HasSaveBox(field));
        }
        // Without an ID3v2 tag there is no total: the files of the wizard are the album.
        if (field == F::Track && read && own.HasID3v1() && !own.HasID3v2() &&
            !position->IsTotalLocked())
            position->SetTotal(int(m_files.size()));
        // Runs for each widget, filled or not, and after its text is final, so that the loaded
        // value is the one later changes are measured against by IsChanged in keepCurrentValues.
        widget->Remember();
    }
    // The tags the file has are the tags it keeps, unless the user ticks another.
    if (read && (own.HasID3v1() || own.HasID3v2())) {
        m_saveV1->setChecked(own.HasID3v1());
        m_saveV2->setChecked(own.HasID3v2());
    }
}

// Takes over tags from cache files lying beside the file's state, and returns true only when at
// least one tag was found in them. It does nothing when state.cached is already set or neither
// cache file exists.
bool TfrmFilenameToTag::loadEarlierCaches(FileState& state)
{
    const SimpleCacheFiles caches{cacheFile(state.file, ".ID32"), cacheFile(state.file, ".ID31")};
    if (state.cached || (!QFileInfo(caches.id3v2).isFile() && !QFileInfo(caches.id3v1).isFile()))
        return false;
    SimpleCachedTags cached;
    // An error is shown but does not end the method: if one of the two tags was still read, its
    // values are used, and the check below gives up only when there is neither.
    if (Result read = ReadSimpleCachedTags(caches, ReadMP3Options(m_settings), cached); !read.ok())
        m_dialogs->ShowError(this, read.text());
    if (!cached.hasID3v1 && !cached.hasID3v2)
        return false;
    state.earlierCaches = true;
    m_saveV1->setChecked(cached.hasID3v1);
    m_saveV2->setChecked(cached.hasID3v2);
    for (const auto& [field, value] : cached.values) {
        TLabelledField* widget = m_fields.at(field);
        // An empty cached value does not clear the field; it keeps what it showed before.
        if (widget->IsLocked() || value.text.isEmpty())
            continue;
        widget->SetText(field == F::BPM ? TBPMCounter::MaskText(value.text) : value.text);
        // The tick comes from the cache here, not from HasSaveBox, so a value cached as not to be
        // saved stays that way.
        widget->SetSaved(value.save);
    }
    return true;
}

// Shows again what keepCurrentValues stored for the file. A value flagged as set but empty was
// removed on purpose and is shown empty, while one not set leaves the widget alone. Locked fields
// keep the text they carry.
void TfrmFilenameToTag::restoreVisit(const FileState& state)
{
    m_saveV1->setChecked(state.saveV1);
    m_saveV2->setChecked(state.saveV2);
    const auto show = [this](SimpleField field, const QString& text) {
        TLabelledField* widget = m_fields.at(field);
        if (widget->IsLocked())
            return;
        widget->SetText(text);
        widget->SetSaved(HasSaveBox(field));
    };
    // Joins number and total into the one text a position field takes, filling a missing half from
    // the widget. A kept number 7 with a total of 12 gives "7/12"; a kept but empty number becomes
    // 0, giving "0/12".
    const auto position = [&](SimpleField field, int marker, std::optional<int> total) {
        auto* widget = static_cast<TLabelledTrack*>(m_fields.at(field));
        const bool set = state.fields.set[std::size_t(marker)];
        if (!set && !total)
            return;
        const int n = set ? state.fields.values[std::size_t(marker)].toInt() : widget->Current();
        show(field, QString("%1/%2").arg(n).arg(total.value_or(widget->Total())));
    };
    // Track and disc are left out because their text also needs the total, which is kept in the
    // extras; they follow below.
    for (const FieldSpec& spec : kFieldSpecs)
        if (spec.marker >= 0 && spec.field != F::Track && spec.field != F::Disc &&
            state.fields.set[std::size_t(spec.marker)]) {
            const QString& value = state.fields.values[std::size_t(spec.marker)];
            show(spec.field,
                 spec.field == F::BPM && !value.isEmpty() ? TBPMCounter::MaskText(value) : value);
        }
    position(F::Track, kTrack, state.extras.totalTracks);
    position(F::Disc, kDisc, state.extras.totalDiscs);
    // Pointers to the optionals separate two cases: no value means the field was not kept, and an
    // empty string means it was cleared.
    const std::pair<SimpleField, const std::optional<QString>*> extras[] = {
        {F::Genre, &state.extras.genre},
        {F::DefinedGenre, &state.extras.definedGenre},
        {F::Media, &state.extras.media},
        {F::RecordingDate, &state.extras.recordingDate},
        {F::ReleaseDate, &state.extras.releaseDate}};
    for (const auto& [field, value] : extras)
        if (*value)
            show(field, **value);
}

// Parses the current name with the template, fills the fields from it and returns whether it
// matched. On a mismatch the fields stay untouched, and the Next and All buttons are disabled
// until the template fits.
bool TfrmFilenameToTag::matchCurrent()
{
    FilenameFields fields;
    const bool ok = MatchTemplate(m_nameText->text(), m_format->text(), fields);
    if (ok) {
        m_result->setText("Format OK");
        m_result->setStyleSheet("color: green");
        m_message->clear();
        for (const FieldSpec& spec : kFieldSpecs) {
            if (spec.marker < 0)
                continue;
            const QString& value = fields.values[std::size_t(spec.marker)];
            TLabelledField* widget = m_fields.at(spec.field);
            // A marker that is absent from the template or matched nothing must not wipe a value
            // that came from the tags.
            if (value.isEmpty() || widget->IsLocked())
                continue;
            switch (spec.field) {
            case F::Track:
            case F::Disc: {
                // A position also gives its total: the file's own, or the number of files.
                auto* position = static_cast<TLabelledTrack*>(widget);
                const int n = value.toInt();
                position->SetCurrent(n);
                // With 12 files, a name giving "07" sets the number to 7 and, if no total is
                // known, the total to 12. Text that is no number gives 0 and sets no total.
                if (n > 0 && position->Total() < 1)
                    position->SetTotal(int(m_files.size()));
                break;
            }
            case F::BPM:
                widget->SetText(TBPMCounter::MaskText(value));
                break;
            case F::RecordingYear:
            case F::ReleaseYear:
                widget->SetText(value);
                break;
            default:
                widget->SetText(fromName(value));
                break;
            }
            widget->SetSaved(HasSaveBox(spec.field));
            // Needed besides IsChanged: a name can give the same value the tag already had, and it
            // still has to be kept as one to write.
            m_touched[spec.field] = true;
        }
    } else {
        m_result->setText("Format not valid");
        m_result->setStyleSheet("color: maroon");
        m_message->setText("Adjust the template");
    }
    m_next->setEnabled(ok);
    // m_current counts from 1, so of 5 files the fourth still has one after it and the fifth does
    // not.
    m_all->setEnabled(ok && m_current < int(m_files.size()));
    return ok;
}

// Rebuilds the current file's state from the page. Nothing is stored unless m_current, counting
// from 1, points to a file.
void TfrmFilenameToTag::keepCurrentValues()
{
    if (m_current < 1 || m_current > int(m_files.size()))
        return;
    FileState& state = m_files[std::size_t(m_current - 1)];
    state.format = m_format->text();
    state.visited = true;
    // Both sets start empty, so a value kept at an earlier visit does not survive once its field
    // no longer qualifies.
    state.fields = FilenameFields();
    state.extras = FilenameExtraFields();
    state.saveV1 = m_saveV1->isChecked();
    state.saveV2 = m_saveV2->isChecked();
    // What is written: the values the name gave, the user changed (a field emptied on purpose
    // is taken away), or a lock carries along; a year, date, tempo or position only while its
    // save box is checked.
    const auto setMarker = [&state](int marker, const QString& value) {
        state.fields.values[std::size_t(marker)] = value;
        state.fields.set[std::size_t(marker)] = true;
    };
    for (auto& [field, widget] : m_fields) {
        // A lock carries a value along; an empty locked field takes nothing away from the
        // files it passes.
        const QString shown = widget->Text().trimmed();
        // A field with a mask shows its mask characters even when nothing is entered, so an empty
        // text test alone would take it for filled.
        const bool masked = field == F::BPM || field == F::RecordingDate || field == F::ReleaseDate;
        const bool carried =
            widget->IsLocked() && !shown.isEmpty() && !(masked && IsBlankMask(shown));
        if (!m_touched[field] && !widget->IsChanged() && !carried)
            continue;
        if (HasSaveBox(field) && !widget->IsSaved())
            continue;
        QString text = widget->Text().trimmed();
        switch (field) {
        case F::Track:
        case F::Disc: {
            auto* position = static_cast<TLabelledTrack*>(widget);
            // A number of 0 is stored as an empty value, and the total is stored as it stands.
            setMarker(markerOf(field),
                      position->Current() > 0 ? QString::number(position->Current()) : QString());
            (field == F::Track ? state.extras.totalTracks : state.extras.totalDiscs) =
                position->Total();
            break;
        }
        case F::Genre:
            // Even an empty text is assigned, which makes the optional hold a value and so records
            // the clearing.
            state.extras.genre = text;
            break;
        case F::DefinedGenre:
            state.extras.definedGenre = text;
            break;
        case F::Media:
            state.extras.media = text;
            break;
        case F::RecordingDate:
        case F::ReleaseDate:
            (field == F::RecordingDate ? state.extras.recordingDate : state.extras.releaseDate) =
                IsBlankMask(text) ? QString() : text;
            break;
        case F::BPM:
            setMarker(kBPM, IsBlankMask(text) ? QString() : text);
            break;
        default:
            // Fields that arrive here need a marker of 0 or more, as it is used as an index. A new
            // field without one needs its own case above.
            setMarker(markerOf(field), text);
            break;
        }
    }
}

// Adds the texts of the fields with a history to the stored lists and to the open combo boxes.
void TfrmFilenameToTag::addToHistories()
{
    for (auto& [field, widget] : m_fields) {
        auto* combo = qobject_cast<TLabelledComboBox*>(widget);
        const QString table = combo ? combo->property("historyTable").toString() : QString();
        // The transformed text is stored, so the history holds the form the transforms produce and
        // not what was typed.
        const QString text = table.isEmpty() ? QString() : transformed(widget->Text().trimmed());
        if (text.isEmpty())
            continue;
        m_services.AddValueHistory(table, text);
        // Only the visible list is checked for duplicates here; AddValueHistory is called for a
        // known text as well.
        if (!combo->Items().contains(text))
            combo->SetItems(combo->Items() << text);
    }
}

// Fields that both tag versions can hold are usable while either is to be saved, the others only
// with ID3v2. The tempo button is set separately because it is not in m_fields.
void TfrmFilenameToTag::updateEnabled()
{
    const bool any = m_saveV1->isChecked() || m_saveV2->isChecked();
    for (auto& [field, widget] : m_fields)
        widget->setEnabled(inBothTags(field) ? any : m_saveV2->isChecked());
    m_bpmEdit->setEnabled(m_saveV2->isChecked());
}
