/*
 * Converts between the property lines of a style sheet class and the settings an editor works on.
 * CssSettingsFromLines() and RewriteCssLines() both take lines apart with SplitCssLine(), and
 * lineFor() is the one place that formats a property, for new lines and rewritten ones alike. The
 * functions keep no state.
 */
#include "listmaking/css_class.h"

namespace {

const char* const kKeys[] = {"font-family", "font-size", "color", "font-weight", "font-style",
                             "text-decoration"};

// Expects a key from kKeys: the last return serves "text-decoration" and would also catch an
// unlisted key.
QString lineFor(const QString& key, const CssClassSettings& s)
{
    if (key == "font-family")
        return "font-family: " + (s.family.isEmpty() ? QString("Verdana, Geneva") : s.family) + ";";
    if (key == "font-size")
        return "font-size: " + (s.size.isEmpty() ? QString("8") : s.size) + " " + s.unit + ";";
    // Short colours are filled with zeros on the left, so "FF00" is written as #00FF00 and an
    // empty one as #000000.
    if (key == "color")
        return "color: #" + CssColorText(s.color).rightJustified(6, '0') + ";";
    if (key == "font-weight")
        return s.bold ? "font-weight: bold;" : "font-weight: none;";
    if (key == "font-style")
        return s.italic ? "font-style: italic;" : "font-style: none;";
    return s.underline ? "text-decoration: underline;" : "text-decoration: none;";
}

} // namespace

// Splits at the first colon, so later colons stay in the value. A line without one becomes all
// key, with an empty value.
void SplitCssLine(const QString& line, QString& key, QString& value)
{
    const qsizetype colon = line.indexOf(':');
    key = (colon < 0 ? line : line.left(colon)).trimmed();
    value = colon < 0 ? QString() : line.mid(colon + 1).remove(';').trimmed();
}

QStringList CssPropertyLines(const CssClassSettings& settings)
{
    QStringList lines;
    for (const char* key : kKeys)
        lines.append(lineFor(key, settings));
    return lines;
}

// When a property occurs twice, the last line wins. Keys are compared case-sensitively.
CssClassSettings CssSettingsFromLines(const QString& name, const QStringList& lines)
{
    CssClassSettings s;
    s.name = name;
    // Drops the default "pt", so the unit is empty unless a font-size line supplies one.
    s.unit.clear();
    for (const QString& line : lines) {
        QString key, value;
        SplitCssLine(line, key, value);
        if (key == "font-family") {
            s.family = value;
        } else if (key == "font-size") {
            // "8 pt" gives size "8" and unit "pt"; "8pt" has no blank, so all of it becomes the
            // size and the unit is empty.
            const qsizetype blank = value.indexOf(' ');
            s.size = (blank < 0 ? value : value.left(blank)).trimmed();
            s.unit = blank < 0 ? QString() : value.mid(blank + 1).trimmed();
        } else if (key == "color") {
            // The first character is skipped as the '#': "#ff0000" gives "FF0000".
            s.color = CssColorText(value.mid(1));
        } else if (key == "font-weight") {
            s.bold = value != "none";
        } else if (key == "font-style") {
            s.italic = value != "none";
        } else if (key == "text-decoration") {
            s.underline = value != "none";
        }
    }
    return s;
}

QStringList RewriteCssLines(const QStringList& lines, const CssClassSettings& settings)
{
    QStringList out;
    for (const QString& line : lines) {
        QString key, value;
        SplitCssLine(line, key, value);
        bool known = false;
        for (const char* k : kKeys)
            known = known || key == k;
        out.append(known ? lineFor(key, settings) : line);
    }
    return out;
}

// Characters are filtered before the cut to six, so "#12-34-56" gives "123456".
QString CssColorText(const QString& typed)
{
    QString out;
    for (const QChar c : typed.toUpper())
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))
            out += c;
    return out.left(6);
}
