/*
 * Lets the user choose whether rows are coloured by their tags and in which colours. One index
 * links caption, settings name and colour field of each tag set, so callers address colours by
 * number. The fields hold colours while callers pass stored integers, and the conversion happens
 * in the accessors. The text colour is optional and chosen at construction.
 */
#include "app/preferences/ui/tag_colour_panel.h"

#include "app/background/background_mode.h"
#include "base/settings/settings_groups.h"
#include "base/ui/components/html_color_edit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>
#include <array>

namespace {

// The captions of the tag sets, in the order of settings_groups::kTagSetColorValues.
constexpr std::array<const char*, 8> kTagSetCaptions = {
    "No Tags",    "ID3v1",         "ID3v1, ID3v2", "ID3v1, Lyrics",
    "ID3v2 Only", "ID3v2, Lyrics", "Lyrics",       "ID3v1, ID3v2, Lyrics"};

THtmlColorEdit* colourEdit(const QString& name, QWidget* parent)
{
    auto* edit = new THtmlColorEdit(parent);
    edit->setObjectName(name);
    return edit;
}

} // namespace

TagColourPanel::TagColourPanel(TextColour textColour, QWidget* parent)
    : QWidget(parent), m_colourBox(new QGroupBox("Tag Coloring", this))
{
    auto* modeBox = new QGroupBox("Coloring Mode", this);
    m_none = new QRadioButton("No Coloring", modeBox);
    m_none->setObjectName("rbNoColoring");
    m_tag = new QRadioButton("Tag Coloring", modeBox);
    m_tag->setObjectName("rbTagColoring");
    auto* modeLayout = new QHBoxLayout(modeBox);
    modeLayout->addWidget(m_none);
    modeLayout->addWidget(m_tag);
    modeLayout->addStretch();

    auto* colours = new QFormLayout(m_colourBox);
    // Captions and kTagSetColorValues are read with the same index, so a tag set added to one
    // needs its place in the other. The settings name with "clr" in front also becomes the field's
    // object name.
    for (size_t i = 0; i < kTagSetCaptions.size(); ++i) {
        auto* edit =
            colourEdit(QString("clr") + settings_groups::kTagSetColorValues[i], m_colourBox);
        m_colours.append(edit);
        colours->addRow(kTagSetCaptions[i], edit);
    }
    // Without this row m_text stays null, which the two text colour accessors test for.
    if (textColour == TextColour::With) {
        m_text = colourEdit("clrTID31", m_colourBox);
        colours->addRow("ID3v1 Text color", m_text);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(modeBox);
    layout->addWidget(m_colourBox);
    layout->addStretch();
}

int TagColourPanel::Method() const
{
    return m_tag->isChecked() ? 1 : 0;
}

// Only 1 selects tag coloring; any other stored number falls back to no coloring.
void TagColourPanel::SetMethod(int method)
{
    (method == 1 ? m_tag : m_none)->setChecked(true);
}

// The index must be from 0 to 7, as at() does not accept a position outside the list.
int TagColourPanel::Colour(int tagSetIndex) const
{
    return ColorToSetting(m_colours.at(tagSetIndex)->Color());
}

void TagColourPanel::SetColour(int tagSetIndex, int value)
{
    m_colours.at(tagSetIndex)->SetColor(ColorFromSetting(value));
}

// Gives 0 on a panel built without the text colour, where the matching setter does nothing.
int TagColourPanel::TextColourValue() const
{
    return m_text ? ColorToSetting(m_text->Color()) : 0;
}

void TagColourPanel::SetTextColourValue(int value)
{
    if (m_text)
        m_text->SetColor(ColorFromSetting(value));
}

void TagColourPanel::SetColouringTitle(const QString& title)
{
    m_colourBox->setTitle(title);
}
