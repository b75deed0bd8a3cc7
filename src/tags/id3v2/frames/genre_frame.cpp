/*
 * Splits a genre text into a table number, a name and a refinement, and builds such a text from a
 * name and a refinement. ParseText fills the three parts from the stored text. RefinementNames and
 * RefinementStartsWithReference then work on the refinement alone, while TextForVersion starts
 * from the whole text again. SetGenre goes the other way and sets the parts itself, because
 * StoreText does not parse.
 */
#include "tags/id3v2/frames/genre_frame.h"

#include "tags/id3v2/id3v2_fields.h"
#include "tags/tables/genre_object.h"
#include "tags/toolkit/text_slices.h"

#include <vector>

namespace {

const TGenreObject& genres()
{
    static const TGenreObject table;
    return table;
}

// Splits at '\0'. An empty text gives one empty value, so the result has a front() in every case.
// The views point into text, which must outlive them.
std::vector<std::string_view> valuesOf(std::string_view text)
{
    std::vector<std::string_view> values;
    std::size_t from = 0;
    while (true) {
        const std::size_t sep = text.find('\0', from);
        // Without a further separator the length is far too large, and substr cuts it to what is
        // left.
        values.push_back(text.substr(from, sep - from));
        if (sep == std::string_view::npos)
            return values;
        from = sep + 1;
    }
}

// A genre number as a version 4 value holds it on its own ("17").
bool isBareNumber(std::string_view value)
{
    // The limit of three digits keeps a year such as "1984" a text.
    return textslices::isDigits(value) && value.size() <= 3;
}

// The code between "(" and ")" at the start of value ("17", "RX", "CR"), or empty when value
// does not start with a reference ("((" starts a text that begins with a parenthesis).
std::string_view referenceAt(std::string_view value)
{
    if (value.size() < 3 || value[0] != '(' || value[1] == '(')
        return {};
    const std::size_t close = value.find(')');
    if (close == std::string_view::npos)
        return {};
    const std::string_view code = value.substr(1, close - 1);
    // Other words in parentheses, as in "(Live)", are ordinary text and give no code.
    return textslices::isDigits(code) || code == "RX" || code == "CR" ? code : std::string_view();
}

// The name a reference code stands for; empty for 255 and numbers outside the table.
std::string nameOfCode(std::string_view code)
{
    if (code == "RX")
        return "Remix";
    if (code == "CR")
        return "Cover";
    return genres().NameOf(static_cast<int>(textslices::toNumber(code, 255)));
}

} // namespace

void TTCONFrame::ParseText()
{
    const std::string& text = GetText();
    // Parsing goes on after this, so an empty text also clears the old parts.
    if (text.empty())
        SetPresent(false);
    m_genreNumber = -1;
    m_refinement.clear();
    const std::size_t sep = text.find('\0');
    const std::string first = text.substr(0, sep);
    const std::string further = sep == std::string::npos ? std::string() : text.substr(sep + 1);
    const std::size_t close = first.find(')');
    // "(17)Live" gives number 17 and refinement "Live"; "(17)(18)" gives 17 and "(18)".
    if (first.size() > 1 && first[0] == '(' && first[1] != '(' && close != std::string::npos) {
        m_genreNumber = static_cast<int>(textslices::toNumber(first.substr(1, close - 1), -1));
        m_refinement = textslices::trimmed(first.substr(close + 1));
        // The separator goes back between the rest of the first value and the later ones, which
        // would otherwise run together. It is built as a one-character string because the literal
        // "\0" would append nothing.
        if (!further.empty())
            m_refinement += (m_refinement.empty() ? "" : std::string(1, '\0')) + further;
    } else if (isBareNumber(first)) {
        m_genreNumber = static_cast<int>(textslices::toNumber(first, -1));
        m_refinement = further;
    } else {
        // Takes the whole text, not just the first value, so later values stay in the refinement.
        m_refinement = text;
    }
    m_genreName = m_genreNumber >= 0 ? genres().NameOf(m_genreNumber) : std::string();
}

std::string TTCONFrame::RefinementNames() const
{
    std::string shown;
    auto add = [&](const std::string& name) {
        if (name.empty())
            return;
        if (!shown.empty())
            shown += id3v2fields::kValueSeparator;
        shown += name;
    };
    for (std::string_view value : valuesOf(m_refinement)) {
        // Takes the references off the front one by one: "(17)(18)Live" adds two names and leaves
        // "Live". The 2 added to the code's length covers the parentheses, so each pass shortens
        // value and the loop ends.
        for (std::string_view code = referenceAt(value); !code.empty(); code = referenceAt(value)) {
            add(nameOfCode(code));
            value.remove_prefix(code.size() + 2);
        }
        // Undoes the escape: "((Live)" is shown as "(Live)".
        if (value.starts_with("(("))
            value.remove_prefix(1);
        std::string rest(value);
        // The loop above sees only leading references; this also removes a "(255)" that stands
        // behind other text.
        for (std::size_t at = rest.find("(255)"); at != std::string::npos; at = rest.find("(255)"))
            rest.erase(at, 5);
        rest = textslices::trimmed(rest);
        add(isBareNumber(rest) ? nameOfCode(rest) : rest);
    }
    return shown;
}

bool TTCONFrame::RefinementStartsWithReference() const
{
    const std::string_view first = valuesOf(m_refinement).front();
    return !referenceAt(first).empty() || isBareNumber(first);
}

std::string TTCONFrame::TextForVersion(int majorVersion) const
{
    const std::string& text = GetText();
    if (majorVersion >= 4 || text.find('\0') == std::string::npos)
        return text;
    std::string references;
    std::string texts;
    for (std::string_view value : valuesOf(text)) {
        // References are collected apart because they are recognised only at the start of a value:
        // "17", "Live", "18" become "(17)(18)Live".
        if (isBareNumber(value) || value == "RX" || value == "CR") {
            references += "(" + std::string(value) + ")";
            continue;
        }
        if (!texts.empty())
            texts += id3v2fields::kValueSeparator;
        // A text that starts with "(" would read as a reference: "((" escapes it.
        if (value.starts_with('('))
            texts += '(';
        texts += value;
    }
    return references + texts;
}

void TTCONFrame::SetGenre(const std::string& name, const std::string& refinement)
{
    std::string text;
    if (!name.empty())
        text = "(" + std::to_string(genres().IndexOfName(name)) + ")";
    text += refinement;
    StoreText(text);
    // An empty name with an empty refinement leaves no text, and the frame then counts as absent.
    SetPresent(!text.empty());
    m_genreName = name;
    m_refinement = refinement;
    m_genreNumber = name.empty() ? -1 : genres().IndexOfName(name);
}
