// The advanced tag editor's form: values into the fields and lists and back, the change
// panel, capitalising and the automatic copy into ID3v1.
#include "explorer/ui/ate/frm_ate.h"

#include "base/ui/components/labelled_combo_box.h"
#include "base/ui/components/labelled_field.h"
#include "base/ui/components/labelled_track.h"
#include "base/ui/main_services.h"
#include "explorer/ate_text.h"
#include "explorer/ui/ate/ate_list_panel.h"
#include "tags/id3v2/frames/commercial_frame.h"
#include "tags/id3v2/frames/picture_frame.h"
#include "tags/mp3/mp3_object.h"
#include "tags/tables/lan_object.h"

#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>

namespace {

using F = AteField;

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

// A tempo as the mask shows it: three whole digits, the separator, two decimals.
QString tempoMaskText(const QString& tempo)
{
    // The clamp keeps the result at six characters: 85.5 becomes 085.50 and 1200 becomes 999.99.
    // An empty or unreadable tempo converts to 0 and shows as 000.00.
    const double value = std::clamp(tempo.toDouble(), 0.0, 999.99);
    // asprintf writes a point whatever the locale, so the locale's own separator is put in
    // afterwards.
    return QString::asprintf("%06.2f", value).replace('.', QLocale().decimalPoint());
}

QString languageName(const std::string& code)
{
    // A code missing from the language table is shown as it is, so the cell does not go blank.
    const std::string name = TLANObject().NameOfCode(code);
    return name.empty() ? q(code) : q(name);
}

QString firstLine(const QString& text)
{
    // Leading line breaks are skipped, so "\nOne\nTwo" gives "One ...". The dots appear when the
    // line is shorter than the trimmed text; a trailing line break alone, as in "One\n", adds
    // none.
    const QString line =
        text.section(QRegularExpression("[\r\n]"), 0, 0, QString::SectionSkipEmpty);
    return line.size() < text.trimmed().size() ? line + " ..." : line;
}

QString orNoDescription(const QString& text)
{
    return text.isEmpty() ? QString("No Description") : text;
}

// The texts a list shows of a row.
QStringList cellsOf(AteList list, const AteRow& row)
{
    switch (list) {
    case AteList::UserTexts:
        return {orNoDescription(row.Text("description")), firstLine(row.Text("text"))};
    case AteList::Lyrics:
        return {languageName(row.Value("language").text), row.Text("description"),
                firstLine(row.Text("text"))};
    case AteList::Ratings: {
        // The rating is shown in steps of 32: 196 shows as 6 and 255 as 7.
        const QString email = row.Text("email");
        return {email.isEmpty() ? QString("<No E-mail Adress>") : email,
                QString::number(row.Value("rating").number >> 5)};
    }
    case AteList::Pictures: {
        const QString mime = row.Text("mime").toLower();
        // Together with the lower-casing this unifies spellings: image/JPG and image/jpeg both
        // show as jpeg. A type without the image/ prefix is shown whole.
        QString format = mime.startsWith("image/") ? mime.mid(6) : mime;
        if (format == "jpg")
            format = "jpeg";
        else if (format == "bitmap")
            format = "bmp";
        return {orNoDescription(row.Text("description")),
                q(TAPICFrame::PictureTypeName(std::uint8_t(row.Value("type").number))), format};
    }
    case AteList::UserURLs:
        return {orNoDescription(row.Text("description")), row.Text("url")};
    case AteList::Comments:
        return {languageName(row.Value("language").text), row.Text("description"),
                firstLine(row.Text("text"))};
    case AteList::Terms:
        return {languageName(row.Value("language").text), firstLine(row.Text("text"))};
    case AteList::Commercials: {
        // A throwaway frame: it holds the number just long enough to turn it into its name.
        TCOMRFrame names;
        names.SetReceivedAs(std::uint8_t(row.Value("received_as").number));
        return {orNoDescription(row.Text("description")),
                row.Text("seller"),
                row.Text("contact_url"),
                q(names.ReceivedAsName()),
                row.Text("valid_until"),
                row.Text("price"),
                row.Value("logo").bytes.empty()
                    ? QString("No Logo Attached")
                    : QString("%1 bytes").arg(row.Value("logo").bytes.size())};
    }
    case AteList::Other: {
        const auto& kind = row.Kind();
        QString content;
        if (!kind.editable) {
            content = QString("%1 bytes, kept as they are").arg(row.Value("data").bytes.size());
        } else {
            // The fields are joined into one cell: a size for binary data, digits for numbers, the
            // first line for texts. Empty texts are left out, and NUL characters inside a text
            // show as slashes.
            QStringList parts;
            // Values belong to the kind's fields by position; the second bound covers a row that
            // has fewer values than its kind has fields.
            for (std::size_t i = 0; i < kind.fields.size() && i < row.values.size(); ++i) {
                const auto& spec = kind.fields[i];
                const auto& v = row.values[i];
                if (spec.type == id3v2desc::FieldType::Binary)
                    parts.append(QString("%1 bytes").arg(v.bytes.size()));
                else if (id3v2desc::IsNumberType(spec.type))
                    parts.append(QString::number(v.number));
                else if (!v.text.empty())
                    parts.append(firstLine(q(v.text).replace(QChar(0), '/')));
            }
            content = parts.join("; ");
        }
        return {q(row.id), q(kind.name), content};
    }
    }
    return {};
}

} // namespace

// Gathers the fields that are locked as a whole. showValues uses the set to tell them from a track
// of which just one number is locked.
std::set<AteField> TfrmATE::lockedFields() const
{
    std::set<AteField> locked;
    for (const auto& [field, widget] : m_fields)
        if (widget->IsLocked())
            locked.insert(field);
    return locked;
}

AteFieldValue TfrmATE::fieldValue(AteField field) const
{
    TLabelledField* widget = m_fields.at(field);
    const AteFieldInfo& info = InfoOf(field);
    QString text = widget->Text();
    switch (info.kind) {
    case AteFieldKind::MonthDay:
        // An unfilled mask can still hold its separators, so the test is for a digit and not for
        // an empty text.
        if (!text.contains(QRegularExpression("\\d")))
            text.clear();
        break;
    case AteFieldKind::Tempo:
        text = atetext::TempoText(text);
        break;
    case AteFieldKind::Year:
        text = text.toInt() > 0 ? text : QString();
        break;
    case AteFieldKind::Pair:
    case AteFieldKind::Date:
        break;
    default:
        // The ID3v1 track and year treat 0 as not set, just as the Year kind does; the remaining
        // texts lose the blanks around them.
        text = field == F::V1Track  ? (text.toInt() > 0 ? text : QString())
               : field == F::V1Year ? (text.toInt() > 0 ? text : QString())
                                    : text.trimmed();
        break;
    }
    // A field without a save box reports false, whatever the widget says.
    return {text, info.saveBox && widget->IsSaved()};
}

// Puts a value into its widget, with a special form for an empty one: a tempo shows as zeros in
// the mask, a date is cleared, and a number pair or the ID3v1 track shows 0.
void TfrmATE::setFieldValue(AteField field, const AteFieldValue& value)
{
    TLabelledField* widget = m_fields.at(field);
    const AteFieldInfo& info = InfoOf(field);
    if (info.kind == AteFieldKind::Tempo)
        widget->SetText(tempoMaskText(value.text));
    else if (info.kind == AteFieldKind::Date && value.text.isEmpty())
        widget->Clear();
    else if ((field == F::V1Track || info.kind == AteFieldKind::Pair) && value.text.isEmpty())
        widget->SetText("0");
    else
        widget->SetText(value.text);
    // This comes after the text, so value.save decides the final state of the box.
    if (info.saveBox)
        widget->SetSaved(value.save);
    // The text is read back from the widget because it can differ from value.text: a tempo of 85.5
    // is set as 085.50. fieldEdited compares against this to recognise a real edit.
    m_lastText[field] = widget->Text();
}

AteValues TfrmATE::FormValues() const
{
    // m_rows supplies the lists; the texts and save flags are then taken from the widgets, which
    // hold their current state.
    AteValues values = m_rows;
    for (const auto& [field, widget] : m_fields)
        values[field] = fieldValue(field);
    return values;
}

// Fills the form from values. While m_showing is set, fieldEdited returns at once, so filling
// neither ticks save boxes nor copies into ID3v1, and it does not refresh the changed state
// either. A field locked as a whole still shows what values holds for it, so a caller that wants
// it kept must pass the kept value.
void TfrmATE::showValues(const AteValues& values)
{
    m_showing = true;
    const std::set<AteField> locked = lockedFields();
    for (const auto& [field, widget] : m_fields) {
        auto* track = qobject_cast<TLabelledTrack*>(widget);
        if (track && !locked.count(field) && (track->IsCurrentLocked() || track->IsTotalLocked())) {
            // One of the two numbers is locked: it keeps its value.
            const int current = track->Current();
            const int total = track->Total();
            // This overwrites both numbers, which is why they were read first. With the current
            // number locked at 3, a new value of 5/12 ends up as 3/12.
            setFieldValue(field, values[field]);
            if (track->IsCurrentLocked())
                track->SetCurrent(current);
            if (track->IsTotalLocked())
                track->SetTotal(total);
            // setFieldValue recorded the text before the locked number was put back, so it has to
            // be recorded again.
            m_lastText[field] = widget->Text();
            continue;
        }
        setFieldValue(field, values[field]);
    }
    // The field texts live in the widgets; of values, m_rows keeps just the lists.
    m_rows = AteValues();
    m_rows.lists = values.lists;
    refreshLists();
    m_showing = false;
}

// Rebuilds one panel from m_rows. The two lists run parallel and keep the order of the rows, so
// entry n of both describes row n.
void TfrmATE::refreshList(AteList list)
{
    QList<QStringList> cells;
    QList<bool> keep;
    for (const AteRow& row : m_rows.List(list)) {
        cells.append(cellsOf(list, row));
        keep.append(row.keep);
    }
    ListPanel(list)->SetRows(cells, keep);
}

void TfrmATE::refreshLists()
{
    for (int l = 0; l < kAteListCount; ++l)
        refreshList(AteList(l));
    // The picture rows were just replaced, so the preview is drawn again for the row that is
    // current now.
    showPicture(ListPanel(AteList::Pictures)->CurrentRow());
}

// Reacts to an edit in three steps: tick the save box, copy into the matching ID3v1 field if
// automatic copying is on, then work out the changed state, which has to come last to include the
// copies.
void TfrmATE::fieldEdited(AteField field)
{
    if (m_showing)
        return;
    TLabelledField* widget = m_fields.at(field);
    // Typing into a field with a save box means it is to be written.
    const QString text = widget->Text();
    // The comparison with the last text matters when the user unticks the box: without a change of
    // text, it is not ticked again.
    if (InfoOf(field).saveBox && text != m_lastText[field] && !widget->IsSaved())
        widget->SetSaved(true);
    m_lastText[field] = text;
    if (m_autoConvert->isChecked()) {
        const auto copy = [&](F to, const QString& value) {
            // Transforms run before the cut to 30 characters, the length of an ID3v1 text field.
            // The genre is copied unaltered. An empty source empties the copy and asks for its
            // save box to be off.
            const QString shown =
                m_capitalize->isChecked() ? m_services.ApplyTextTransforms(value) : value;
            setFieldValue(to, {to == F::V1Genre ? value : shown.left(30), !value.isEmpty()});
        };
        switch (field) {
        case F::LeadArtist:
            copy(F::V1Artist, fieldValue(field).text);
            break;
        case F::Title:
            copy(F::V1Title, fieldValue(field).text);
            break;
        case F::Album:
            copy(F::V1Album, fieldValue(field).text);
            break;
        case F::RecordingYear:
            copy(F::V1Year, fieldValue(field).text);
            break;
        case F::Genre:
            copy(F::V1Genre, fieldValue(field).text);
            break;
        case F::Track:
            // ID3v1 has no room for a total, so 5/12 is copied as 5.
            copy(F::V1Track, fieldValue(field).text.section('/', 0, 0));
            break;
        default:
            break;
        }
    }
    updateChanged();
}

// Applies the text transforms to the field itself. fieldEdited transforms just the ID3v1 copy, so
// the text being typed is not rewritten under the cursor.
void TfrmATE::fieldLeft(AteField field)
{
    const AteFieldKind kind = InfoOf(field).kind;
    if (!m_capitalize->isChecked() || m_showing ||
        !(kind == AteFieldKind::Text || field == F::V1Title || field == F::V1Artist ||
          field == F::V1Album || field == F::V1Comment || field == F::Mood))
        return;
    TLabelledField* widget = m_fields.at(field);
    const QString text = widget->Text();
    if (text.isEmpty())
        return;
    const QString transformed = m_services.ApplyTextTransforms(text);
    if (transformed != text) {
        widget->SetText(transformed);
        // Called directly so that the save box, the ID3v1 copy and the status follow the
        // transformed text.
        fieldEdited(field);
    }
}

// Compares the complete form with the session, so undoing an edit by hand brings back "Tag
// unchanged". The Loaded test comes first: without a loaded tag, nothing is compared.
void TfrmATE::updateChanged()
{
    const bool changed = m_session->Loaded() && m_session->ChangesOf(FormValues()).Any();
    m_status[2]->setText(changed ? "Tag changed" : "Tag unchanged");
}

// Lets the number and mask fields follow the save box of their tag version. The ID3v1 year and
// track are picked out by name before the kinds are tested; fields that match neither test are
// left as they are.
void TfrmATE::updateEnabled()
{
    const bool v1 = m_saveV1->isChecked();
    const bool v2 = m_saveV2->isChecked();
    for (const auto& [field, widget] : m_fields) {
        const AteFieldKind kind = InfoOf(field).kind;
        if (field == F::V1Year || field == F::V1Track)
            widget->setEnabled(v1);
        else if (kind == AteFieldKind::Year || kind == AteFieldKind::MonthDay ||
                 kind == AteFieldKind::Pair || kind == AteFieldKind::Tempo ||
                 kind == AteFieldKind::Date)
            widget->setEnabled(v2);
    }
}

void TfrmATE::showInfo()
{
    const AteTags& tags = m_session->Tags();
    // Without file information the panel is emptied. Past this point tags.v2 is dereferenced as
    // well, so it must be set whenever tags.info is.
    if (!tags.info) {
        m_info->clear();
        return;
    }
    const TMP3Object& m = *tags.info;
    QStringList lines;
    // Texts that come back empty are skipped, so a property without a text leaves no gap. The
    // blank line added after the loop is therefore the one that separates the audio data from the
    // tag data.
    for (const std::string& line :
         {m.FileSizeText(), m.LengthText(), m.EncodingText(), m.ModeText(), m.LayerText(),
          m.BitrateText(), m.FrequencyText(), m.FramesText(), m.PrivateText(), m.PaddingText(),
          m.OriginalText(), m.CopyrightedText(), m.FormatText(), m.TypeText(), m.EmphasisText(),
          m.HasID3v2() ? m.ID3v2VersionText() : std::string()})
        if (!line.empty())
            lines.append(q(line));
    lines.append(QString());
    const TMP3Object& v2 = *tags.v2;
    const std::string tagging = v2.GetTaggingTimeText("YYYY-MM-DD");
    lines.append("Tagging Time: " + q(tagging));
    lines.append("Play Counter: " + q(v2.PlayCounter()));
    lines.append(m.HasID3v2()
                     ? QString("ID3 v2.x exists, size: %1 bytes ").arg(q(m.ID3v2TagSizeText()))
                     : QString("ID3 v2.x does not exist."));
    lines.append(m.HasID3v1() ? QString("ID3 v1.x exists, size: 128 bytes")
                              : QString("ID3 v1.x does not exist."));
    m_info->setText(lines.join('\n'));
}
