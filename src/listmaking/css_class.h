#pragma once

#include <QString>
#include <QStringList>

// What the style sheet editor sets up for one class.
struct CssClassSettings
{
    QString name;
    QString family;
    QString size;
    QString unit = "pt";
    QString color = "000000"; // six hexadecimal digits
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// The six property lines of a class, in order (an empty family is "Verdana, Geneva", an empty
// size "8").
QStringList CssPropertyLines(const CssClassSettings& settings);
// The settings read from a class's lines (lines of other properties fill nothing).
CssClassSettings CssSettingsFromLines(const QString& name, const QStringList& lines);
// The lines with each of the six properties rewritten from the settings; other lines stay and
// missing properties are not added.
QStringList RewriteCssLines(const QStringList& lines, const CssClassSettings& settings);
// Typed colour text as the editor keeps it: upper case, hexadecimal digits only, at most six.
QString CssColorText(const QString& typed);
// A property line's key and value ("color: #FF0000;" gives "color" and "#FF0000").
void SplitCssLine(const QString& line, QString& key, QString& value);
