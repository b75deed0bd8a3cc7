/*
 * Turns the records of one catalogue collection, or of one alias in it, into a list file through a
 * template. The arguments are checked in full before the database is opened, so a usage mistake
 * gives status 2 and a later failure gives 1. The collection name leads to its id, that id to
 * alias ids and those to record ids; each record's path and alias name then go into the list
 * source handed to the template writer.
 */
#include "base/settings/reg_object.h"
#include "catalogue/catalogue_queries.h"
#include "catalogue/catalogue_settings.h"
#include "catalogue/dm_orvane.h"
#include "catalogue/record_file_path.h"
#include "cli_commands.h"
#include "cli_output.h"
#include "list_from_template.h"
#include "listmaking/catalogue_list_source.h"

#include <QFileInfo>

namespace cli {
namespace {

const char* const kUsage =
    "Usage: orvane-cli catalogue [--database FILE] makelist --template FILE.dmt|FILE.dmh\n"
    "                           --out FILE COLLECTION [ALIAS]\n\n"
    "Writes a plain text list (.dmt template) or an HTML page (.dmh template) of the records of a\n"
    "collection or of one of its aliases, in catalogue order, as the database make-list wizard\n"
    "does. The list replaces FILE only once it is complete.";

int usageError(const QString& message)
{
    printError(message + " (try catalogue makelist --help)");
    return 2;
}

} // namespace

int runCatalogueMakelist(QStringList args)
{
    if (takeHelp(args, kUsage))
        return 0;
    // Both options are required, so one that is missing altogether is reported here too;
    // --database has a default and is faulted below only when its value is missing.
    if (const QString option = optionWithoutValue(args, {"--template", "--out"}, true);
        !option.isEmpty())
        return usageError(option + " needs a value");
    if (const QString option = optionWithoutValue(args, {"--database"}); !option.isEmpty())
        return usageError(option + " needs a value");
    const TRegObject settings;
    QString databaseFile = takeOption(args, "--database");
    if (databaseFile.isEmpty())
        databaseFile = DefaultCatalogueFile(settings);
    const QString templateFile = takeOption(args, "--template");
    const QString outFile = takeOption(args, "--out");
    // Only the first match goes, so in "makelist makelist" the second word stays as the collection
    // name.
    args.removeOne("makelist");
    if (!refuseUnknownOptions(args, "catalogue makelist"))
        return 2;
    if (args.isEmpty() || args.size() > 2)
        return usageError("makelist takes COLLECTION [ALIAS]");
    // Listing never makes a catalogue: the file must be there.
    if (!QFileInfo(databaseFile).isFile()) {
        printError("Cannot open the catalogue " + databaseFile + ": it does not exist.");
        return 1;
    }
    TdmOrvane dm;
    if (auto opened = dm.OpenFile(QFileInfo(databaseFile).absoluteFilePath()); !opened) {
        printError("Cannot open the catalogue " + databaseFile + ": " + opened.message);
        return 1;
    }
    QSqlDatabase& db = dm.database();
    const int cid = cataloguequeries::FindCollection(db, args[0]);
    if (cid < 0) {
        printError(QString("Collection \"%1\" does not exist.").arg(args[0]));
        return 1;
    }
    QList<int> aliases;
    // With a collection alone the records of all its aliases are listed; with an alias name only
    // an exact match counts, letter case included.
    for (const cataloguequeries::AliasRow& alias : cataloguequeries::AliasesOf(db, cid))
        if (args.size() == 1 || alias.name == args[1])
            aliases.append(alias.aid);
    if (aliases.isEmpty()) {
        printError(QString("Alias \"%1\" does not exist in collection \"%2\".").arg(args[1], args[0]));
        return 1;
    }
    QList<CatalogueListRecord> records;
    // Records are appended alias by alias, each in the order its query returns them, and the list
    // source receives them in that order.
    for (int aid : aliases)
        for (int id : cataloguequeries::RecordsOf(db, aid)) {
            const RecordLocation where = RecordFilePath(db, id);
            records.append({where.filePath, where.aliasName, id});
        }

    CatalogueListSource source(db, records);
    return WriteListFromTemplate(templateFile, CatalogueTemplates(), source, outFile) ? 0 : 1;
}

} // namespace cli
