#pragma once

#include "base/batch/result.h"
#include "listmaking/parse_object.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A plain text list template (".hmt").
struct PlainTemplate
{
    QStringList header;
    QStringList footer;
    QString unknownText = "Unknown";
    QList<PlainRow> rows;
    bool padding = true;
    bool exclude = true;
};

// A style-sheet class: its name and property lines, in order.
struct CssClass
{
    QString name;
    QStringList properties;
    bool operator==(const CssClass&) const = default;
};

// An HTML list template (".hmh"). Colours are six hexadecimal digits without "#".
struct HtmlTemplate
{
    QList<CssClass> classes;
    QString docTitle;
    bool useBackground = true;
    QString background = "FFFFFF";
    bool useHeaders = true;
    QString headerColor = "456789";
    bool useStripes = true;
    QString stripe1 = "789ABC";
    QString stripe2 = "ABCDEF";
    bool useBorder = true;
    QString borderColor = "123456";
    int padSpaces = 1;
    bool padding = true;
    bool exclude = true;
    int tableWidth = 780;
    int tableBorder = 1;
    QString unknownText = "Unknown";
    QStringList docHead;
    QStringList docFoot;
    QList<HtmlRow> rows;
};

// The classes "Default" and "Header" of a new HTML template.
QList<CssClass> DefaultCssClasses();

extern const char kInvalidTemplate[];

class ListFieldSet;

// What differs between the templates of file lists (".hmt", ".hmh") and of catalogue lists
// (".dmt", ".dmh"): their first lines, extensions and fields.
struct TemplateDialect
{
    const char* plainHeader;
    const char* htmlHeader;
    const char* plainExtension;
    const char* htmlExtension;
    const ListFieldSet& fields;
};
const TemplateDialect& FileTemplates();
const TemplateDialect& CatalogueTemplates();

// Reading: the first line must be the format's header, else kInvalidTemplate. Empty lines are
// skipped. What is not understood (lines before the first section, unknown keys, tokens that are
// no placeholder) is left as the format reads it and listed in warnings. Templates are UTF-8; one
// that is not valid UTF-8 is read as Latin-1.
Result ParsePlainTemplate(const QByteArray& bytes, PlainTemplate& out, QStringList& warnings,
                          const TemplateDialect& dialect = FileTemplates());
Result ParseHtmlTemplate(const QByteArray& bytes, HtmlTemplate& out, QStringList& warnings,
                          const TemplateDialect& dialect = FileTemplates());
QByteArray RenderPlainTemplate(const PlainTemplate& plain,
                               const TemplateDialect& dialect = FileTemplates());
QByteArray RenderHtmlTemplate(const HtmlTemplate& html,
                              const TemplateDialect& dialect = FileTemplates());

// The same on files. Writing adds the format's extension when the name lacks it and replaces
// an existing file only when the new one is complete; savedAs is the name written.
Result ReadPlainTemplate(const QString& fileName, PlainTemplate& out, QStringList& warnings,
                          const TemplateDialect& dialect = FileTemplates());
Result ReadHtmlTemplate(const QString& fileName, HtmlTemplate& out, QStringList& warnings,
                          const TemplateDialect& dialect = FileTemplates());
Result WritePlainTemplate(const QString& fileName, const PlainTemplate& plain,
                          QString* savedAs = nullptr,
                          const TemplateDialect& dialect = FileTemplates());
Result WriteHtmlTemplate(const QString& fileName, const HtmlTemplate& html,
                         QString* savedAs = nullptr,
                         const TemplateDialect& dialect = FileTemplates());
