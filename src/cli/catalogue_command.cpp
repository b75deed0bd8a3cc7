/*
 * Runs the catalogue verbs of the command line tool, which list, search and change collections,
 * aliases and records. runCatalogue first takes the options out of the arguments, then checks the
 * verb, its argument count and its values, and only then opens the database. A branch for the verb
 * turns names into ids where it needs them, calls the query, search or scan code and returns the
 * exit code: 0 for success, 1 for a failure, 2 for wrong usage. With --json the tree, records and
 * search verbs gather their whole answer and print it at the end.
 */
#include "base/files/local_file_checks.h"
#include "base/files/local_path.h"
#include "base/settings/mp3_options.h"
#include "base/settings/reg_object.h"
#include "catalogue/catalogue_queries.h"
#include "catalogue/catalogue_records.h"
#include "catalogue/catalogue_scan.h"
#include "catalogue/catalogue_search.h"
#include "catalogue/catalogue_settings.h"
#include "catalogue/dm_orvane.h"
#include "catalogue/file_record_reader.h"
#include "catalogue/record_file_path.h"
#include "catalogue/stored_text.h"
#include "cli_commands.h"
#include "cli_output.h"
#include "explorer/list_columns.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <cstdio>

namespace cli {
namespace {

using namespace cataloguequeries;

// A verb or option added to runCatalogue needs its line here too, since this text is written by
// hand and not built from the table of argument counts.
const char* const kUsage =
    "Usage: orvane-cli catalogue [--engine sqlite|postgresql] [--database FILE|CONNECTION] VERB "
    "[ARGS]\n\n"
    "  collections                              list collections and their aliases\n"
    "  add-collection NAME\n"
    "  add-alias COLLECTION ALIAS FOLDER [--icon N]   map FOLDER and scan it\n"
    "  sync-alias COLLECTION ALIAS [--incremental]   scan the alias's folder again; with\n"
    "                                           --incremental only new and changed files (by\n"
    "                                           size and modification time) are read, and the\n"
    "                                           other records keep their ids and edits\n"
    "  delete-collection NAME\n"
    "  delete-alias COLLECTION ALIAS\n"
    "  tree [--json]                            the catalogue tree\n"
    "  records COLLECTION ALIAS [--json]        records with their file paths\n"
    "  search [--json] [--any] FIELD=VALUE...   records whose fields match, all conditions\n"
    "                                           (or any with --any); also <> < <= > >=\n"
    "  add-favorite ID\n"
    "  makelist --template T --out FILE COLLECTION [ALIAS]   a text or HTML list of records\n\n"
    "Search fields: Filename, Artist, Title, Subtitle, Album, Remix, Year, Songlength, Size,\n"
    "Bpm, Genre, Tags, Track, CD, \"Encoding Type\", Bitrate, Frequency, Tempo, Mood, Rating,\n"
    "\"Featured Artist\". Texts compare without regard to case; * and ? are wildcards.\n"
    "--verbose shows the progress of a scan on stderr.\n"
    "Without --database the catalogue of the Orvane home is used.\n"
    "--engine postgresql takes the catalogue on a PostgreSQL server; --database then gives its\n"
    "connection, \"host=HOST port=PORT dbname=NAME user=USER\" (a password from ~/.pgpass, or\n"
    "password=...). Without them the settings' engine and server are used.";

// Returns the exit code, so that a caller can report and leave in one statement.
int fail(const QString& message)
{
    printError(message);
    return 1;
}

// Exit code 2 lets scripts tell a wrongly written command from one that ran and failed, which
// gives 1.
int usageError(const QString& message)
{
    printError(message + " (try catalogue --help)");
    return 2;
}

// -1 means not resolved; real ids are taken to be zero or more.
struct Target {
    int cid = -1;
    int aid = -1;
};

// Resolves COLLECTION [ALIAS] names to ids, with a message when one is unknown.
bool resolve(QSqlDatabase& db, const QStringList& names, Target& t, QString& error)
{
    t.cid = FindCollection(db, names.value(0));
    if (t.cid < 0) {
        error = QString("Collection \"%1\" does not exist.").arg(names.value(0));
        return false;
    }
    // A lone collection name is enough for some verbs; t.aid then stays -1.
    if (names.size() < 2)
        return true;
    t.aid = FindAlias(db, t.cid, names[1]);
    if (t.aid < 0) {
        error = QString("Alias \"%1\" does not exist in collection \"%2\".")
                    .arg(names[1], names[0]);
        return false;
    }
    return true;
}

// Without verbose, setCommand is left as ScanProgress makes it. The progress goes to stderr, so it
// does not mix with results on stdout.
ScanProgress progressFor(bool verbose)
{
    ScanProgress p;
    if (verbose)
        p.setCommand = [](const QString& command) { std::fprintf(stderr, "%s\n", qPrintable(command)); };
    return p;
}

// The array is flat: the tree is given by each folder's parentid, not by nesting.
QJsonArray folderTreeJson(QSqlDatabase& db, int aid)
{
    QJsonArray out;
    for (const FolderRow& f : FoldersOf(db, aid))
        out.append(QJsonObject{{"id", f.id},
                               {"parentid", f.parentId},
                               {"name", storedtext::shownName(f.name)},
                               {"alias", storedtext::shownName(f.alias)},
                               {"hasfiles", f.hasFiles}});
    return out;
}

// Text is printed while the collections are walked, but JSON is one array that can only be printed
// when it is complete.
int printTree(QSqlDatabase& db, bool json)
{
    QJsonArray collections;
    for (const CollectionRow& c : Collections(db)) {
        QJsonArray aliases;
        if (!json)
            printLine(c.name);
        for (const AliasRow& a : AliasesOf(db, c.cid)) {
            QJsonArray folders = folderTreeJson(db, a.aid);
            aliases.append(QJsonObject{{"aid", a.aid},
                                       {"name", a.name},
                                       {"mappath", storedtext::shownName(a.mappedFolder)},
                                       {"roothasfiles", a.rootHasFiles},
                                       {"icoidx", a.iconIndex},
                                       {"folders", folders}});
            if (json)
                continue;
            printLine("  " + a.name + "  [" + storedtext::shownName(a.mappedFolder) + "]");
            // Maps a folder id to its depth. This relies on FoldersOf giving parents before their
            // children, because an unknown parent counts as depth 0.
            QMap<int, int> depth;
            for (const FolderRow& f : FoldersOf(db, a.aid)) {
                // A negative parent id marks a top folder. It gets depth 0 and 4 spaces, its child
                // depth 1 and 6 spaces, and a grandchild depth 2 and 8 spaces.
                int d = f.parentId < 0 ? 0 : depth.value(f.parentId) + 1;
                depth[f.id] = d;
                printLine(QString(4 + 2 * d, ' ') + storedtext::shownName(f.alias) +
                          (f.hasFiles ? " *" : ""));
            }
        }
        collections.append(QJsonObject{{"cid", c.cid}, {"name", c.name}, {"aliases", aliases}});
    }
    if (json)
        printJson(collections);
    return 0;
}

// A record as the result window lists it: its id, file and every column by caption.
QJsonObject recordJson(QSqlDatabase& db, const cataloguerecords::RecordRow& row)
{
    const RecordLocation where = RecordFilePath(db, int(row.id));
    QJsonObject object{
        {"id", row.id}, {"file", ShownPath(where.filePath)}, {"alias", where.aliasName}};
    const QStringList& captions = CatalogueColumnCaptions();
    QJsonObject columns;
    // Texts and captions are matched by position, so both must keep the same order. A row with
    // fewer texts gives empty strings for the rest.
    for (int i = 0; i < captions.size(); ++i)
        columns.insert(captions[i], row.texts.value(i));
    object.insert("columns", columns);
    return object;
}

// The columns of a result window's first layout, in order.
const QStringList& resultColumns()
{
    // Each name must be spelled as in CatalogueColumnCaptions, where printRecordRows looks it up.
    // A name not found there has position -1 and prints as an empty column.
    static const QStringList columns = {"Tags",   "Artist", "Title", "Album", "Track",   "Length",
                                        "Bitrate", "Year",  "Genre", "Size",  "Filename", "Alias"};
    return columns;
}

int printRecordRows(QSqlDatabase& db, const cataloguerecords::RecordQuery& query, bool json)
{
    QJsonArray out;
    // The positions are looked up once, before the rows are read, and not again for each record.
    QList<int> positions;
    for (const QString& caption : resultColumns())
        positions.append(int(CatalogueColumnCaptions().indexOf(caption)));
    if (!json)
        printLine("Id\t" + resultColumns().join('\t'));
    // The callback prints text rows as they arrive, so rows already printed stay on the output if
    // the read fails later. JSON is printed only after a successful read.
    const SqlStatus s =
        cataloguerecords::ReadRecords(db, query, [&](const cataloguerecords::RecordRow& row) {
            if (json) {
                out.append(recordJson(db, row));
                return;
            }
            QStringList texts = {QString::number(row.id)};
            for (int position : positions)
                texts.append(row.texts.value(position));
            printLine(texts.join('\t'));
        });
    if (!s)
        return fail("The catalogue could not be searched: " + s.message);
    if (json)
        printJson(out);
    return 0;
}

// Lists the ids RecordsOf gives for the alias, in that order. Text output needs only the id and
// the path, so the column texts are read for JSON alone.
int printRecords(QSqlDatabase& db, int aid, bool json)
{
    QJsonArray out;
    // The texts are read folder by folder, while the output follows RecordsOf, so the rows are
    // kept by id to be found again in the second loop.
    QMap<qint64, cataloguerecords::RecordRow> rows;
    if (json)
        for (const FolderRow& folder : FoldersOf(db, aid))
            cataloguerecords::ReadRecords(db, cataloguerecords::FolderRecords(db, folder.id),
                                          [&](const cataloguerecords::RecordRow& row) {
                                              rows.insert(row.id, row);
                                          });
    for (int id : RecordsOf(db, aid)) {
        RecordLocation where = RecordFilePath(db, id);
        if (json)
            out.append(recordJson(db, rows.value(id)));
        else
            printLine(QString::number(id) + "\t" + ShownPath(where.filePath));
    }
    if (json)
        printJson(out);
    return 0;
}

// "FIELD=VALUE", or another comparison in place of "=".
bool parseCondition(const QString& text, cataloguesearch::Condition& condition, QString& error)
{
    // The first comparison sign ends the field name, so later signs belong to the value. A result
    // of -1 means there is no sign, and 0 means there is no field name before it; both are
    // refused.
    const qsizetype at = text.indexOf(QRegularExpression("[=<>]"));
    if (at <= 0) {
        error = QString("\"%1\" is no condition: write FIELD=VALUE").arg(text);
        return false;
    }
    condition.field = text.left(at).trimmed();
    // Two characters are tried first, so that "Year>=1990" gives the operator ">=" and the value
    // "1990". For "Year=1990" they are "=1", which is no operator, so one character is taken
    // instead.
    QString op = text.mid(at, 2);
    if (!cataloguesearch::Operators().contains(op) || op == "=")
        op = text.mid(at, 1);
    condition.op = op;
    // The value is not trimmed as the field is: spaces after the sign are part of what is searched
    // for. It may also be empty, as in "Genre=".
    condition.value = text.mid(at + op.size());
    // An unknown field is caught here, before a database is opened.
    if (!cataloguesearch::FindField(condition.field)) {
        error = QString("\"%1\" is not a field of the catalogue.").arg(condition.field);
        return false;
    }
    return true;
}

} // namespace

// The order of the steps matters: each take call removes what it finds from args, so that in the
// end only the verb and its own arguments remain to be counted.
int runCatalogue(QStringList args)
{
    // Lists have options of their own.
    if (args.contains("makelist"))
        return runCatalogueMakelist(args);
    if (takeHelp(args, kUsage))
        return 0;
    // An option without its value must not fall back to the user's own catalogue.
    if (const QString option = optionWithoutValue(args, {"--database", "--icon", "--engine"});
        !option.isEmpty())
        return usageError(option + " needs a value");
    const TRegObject settings;
    QString databaseFile = takeOption(args, "--database");
    const QString engine = takeOption(args, "--engine");
    // The settings give the starting point, and the options below replace only the parts they
    // name.
    CatalogueSettings connection = ReadCatalogueSettings(settings);
    // A --database without --engine means a file, even if the settings name a server. With neither
    // option the engine of the settings stays as it is.
    if (engine == cataloguesettings::kPostgresql) {
        connection.engine = CatalogueEngine::Server;
    } else if (engine == cataloguesettings::kSqlite ||
               (engine.isEmpty() && !databaseFile.isEmpty())) {
        connection.engine = CatalogueEngine::File;
    } else if (!engine.isEmpty()) {
        return usageError("--engine takes sqlite or postgresql");
    }
    const bool server = connection.engine == CatalogueEngine::Server;
    // With --engine postgresql but no --database, the server of the settings is kept.
    if (server && !databaseFile.isEmpty()) {
        QString error;
        if (!CatalogueServer::Parse(databaseFile, connection.server, error))
            return usageError("--database: " + error);
    }
    // A given file is made only in an existing folder: a mistyped path is no new catalogue.
    if (!server && !databaseFile.isEmpty() && !QFileInfo(databaseFile).absoluteDir().exists())
        return fail("Cannot open the catalogue " + databaseFile + ": its folder does not exist.");
    // For a server this text serves only in messages; for a file it is also the path that is
    // opened further down.
    if (server)
        databaseFile = "on the server " + connection.server.Describe();
    else if (databaseFile.isEmpty())
        databaseFile = DefaultCatalogueFile(settings);
    const bool json = takeFlag(args, "--json");
    const bool any = takeFlag(args, "--any");
    const bool verbose = takeFlag(args, "--verbose");
    const bool incremental = takeFlag(args, "--incremental");
    const QString iconText = takeOption(args, "--icon", "1");
    if (args.isEmpty())
        return usageError("a catalogue verb is missing");
    // The options are gone by now, so the first word left is the verb.
    const QString verb = args.takeFirst();
    if (incremental && verb != "sync-alias")
        return usageError("--incremental goes with sync-alias");
    // The known options have been taken out, so a word that still starts with two dashes is one
    // this command does not have, or one given twice.
    for (const QString& arg : args)
        if (arg.startsWith("--"))
            return usageError("unknown option " + arg);
    // The verb and its argument count are checked before a database file is opened or made.
    static const QMap<QString, int> kArgumentCounts = {
        {"collections", 0},       {"tree", 0},         {"add-collection", 1},
        {"add-alias", 3},         {"sync-alias", 2},   {"delete-collection", 1},
        {"delete-alias", 2},      {"records", 2},      {"add-favorite", 1}};
    QList<cataloguesearch::Condition> conditions;
    if (verb == "search") {
        if (args.isEmpty())
            return usageError("search takes at least one FIELD=VALUE");
        for (const QString& arg : args) {
            cataloguesearch::Condition condition;
            QString error;
            if (!parseCondition(arg, condition, error))
                return usageError(error);
            // Each condition gets the same join, so one search cannot mix AND and OR.
            condition.join = any ? "OR" : "AND";
            conditions.append(condition);
        }
    } else if (!kArgumentCounts.contains(verb))
        return usageError("unknown verb " + verb);
    else if (args.size() != kArgumentCounts[verb])
        return usageError(QString("%1 takes %2 argument(s)").arg(verb).arg(kArgumentCounts[verb]));
    // The icon is checked for every verb, even one that does not use it; the default "1" passes
    // when --icon is not given.
    bool numberOk = false;
    const int icon = iconText.toInt(&numberOk);
    if (!numberOk || icon < 0 || icon > 2)
        return usageError("--icon takes 0 (CD-R), 1 (hard disk) or 2 (zip disk)");
    // numberOk is shared with the icon check. For other verbs it is still true from there, so the
    // test below can fail only for add-favorite.
    const int favoriteId = verb == "add-favorite" ? args[0].toInt(&numberOk) : 0;
    if (!numberOk)
        return usageError("add-favorite takes a record id");

    // Everything that can be checked without the catalogue has been checked, so a mistyped command
    // does not open or create one.
    TdmOrvane dm;
    if (server) {
        if (auto s = dm.OpenServer(connection.server); !s)
            return fail(s.message);
    } else if (auto s = dm.OpenFile(QFileInfo(databaseFile).absoluteFilePath()); !s) {
        return fail("Cannot open the catalogue " + databaseFile + ": " + s.message);
    }
    // A new verb that only reads must be added here, or it is refused on a read-only catalogue.
    static const QStringList kReadingVerbs = {"collections", "tree", "records", "search"};
    if (dm.isReadOnly() && !kReadingVerbs.contains(verb))
        return fail("Cannot change the catalogue " + databaseFile +
                    ": it can only be read, because it or its folder cannot be written.");
    QSqlDatabase& db = dm.database();
    // The scan object is made for each verb, but only add-collection, add-alias and sync-alias
    // call it.
    CatalogueScan scan(dm, makeFileRecordReader(ReadMP3Options(settings)), progressFor(verbose));
    Target t;
    QString error;
    auto needArgs = [&](int n) { return args.size() == n; };

    if (verb == "collections") {
        // A collection without aliases is printed as its bare name, without the colon.
        for (const CollectionRow& c : Collections(db)) {
            QStringList aliases;
            for (const AliasRow& a : AliasesOf(db, c.cid))
                aliases.append(a.name);
            printLine(c.name + (aliases.isEmpty() ? "" : ": " + aliases.join(", ")));
        }
        return 0;
    }
    if (verb == "tree")
        return printTree(db, json);
    if (verb == "search") {
        cataloguerecords::RecordQuery query;
        // The message may hold line breaks, which become spaces to keep the error on one line. The
        // pair "\r\n" is replaced first, so that it gives one space and leaves no "\n" behind. A
        // search that cannot be built counts as wrong usage and gives 2.
        if (auto s = cataloguesearch::BuildAdvancedSearch(db, conditions, query); !s)
            return usageError(QString(s.message).replace("\r\n", " ").replace('\r', ' '));
        return printRecordRows(db, query, json);
    }
    if (verb == "add-collection" && needArgs(1)) {
        auto s = scan.AddCollection(args[0]);
        return s ? 0 : fail(s.message);
    }
    if (verb == "add-alias" && needArgs(3)) {
        // The folder is taken as the bytes it was named by, UTF-8 or not.
        if (!IsFolder(args[2]))
            return fail("The folder " + args[2] + " does not exist.");
        // Only the collection is resolved, since the alias is about to be made and need not exist.
        if (!resolve(db, {args[0]}, t, error))
            return fail(error);
        auto s = scan.AddAlias(t.cid, args[0], AbsolutePath(args[2]), args[1], icon);
        // Reports are printed before the status is tested, so they are seen even when the scan
        // fails.
        for (const QString& report : scan.reports())
            printError(report);
        if (!s)
            return fail(s.message);
        // A scan can succeed and still make no alias, which a negative id shows.
        if (scan.lastAliasId() < 0)
            return fail("No audio files were found in " + args[2] + "; no alias was made.");
        // Reports make the exit code 1 although the alias was made, so a script notices that
        // something was reported.
        return scan.reports().isEmpty() ? 0 : 1;
    }
    if (verb == "sync-alias" && needArgs(2)) {
        if (!resolve(db, args, t, error))
            return fail(error);
        auto s = scan.SyncAlias(t.aid, incremental ? CatalogueScan::SyncMode::Incremental
                                                   : CatalogueScan::SyncMode::Full);
        for (const QString& report : scan.reports())
            printError(report);
        // The counts are printed only for an incremental scan that succeeded, for example "120
        // kept, 3 read, 1 removed".
        if (s && incremental) {
            const CatalogueScan::SyncCounts& counts = scan.lastSyncCounts();
            printLine(QString("%1 kept, %2 read, %3 removed")
                          .arg(counts.kept)
                          .arg(counts.read)
                          .arg(counts.removed));
        }
        // Three outcomes: 0 for success without reports, 1 for success with reports, and 1 with
        // the message when the scan failed.
        return s ? (scan.reports().isEmpty() ? 0 : 1) : fail(s.message);
    }
    if (verb == "delete-collection" && needArgs(1)) {
        if (!resolve(db, args, t, error))
            return fail(error);
        auto s = DeleteCollection(db, t.cid);
        return s ? 0 : fail(s.message);
    }
    if (verb == "delete-alias" && needArgs(2)) {
        // The collection name serves to find the alias within it; after that the alias id alone
        // names what is deleted.
        if (!resolve(db, args, t, error))
            return fail(error);
        auto s = DeleteAlias(db, t.aid);
        return s ? 0 : fail(s.message);
    }
    if (verb == "records" && needArgs(2)) {
        if (!resolve(db, args, t, error))
            return fail(error);
        return printRecords(db, t.aid, json);
    }
    if (verb == "add-favorite" && needArgs(1)) {
        // The id was turned into a number before the catalogue was opened; whether such a record
        // exists is left to AddFavorite.
        auto s = AddFavorite(db, favoriteId);
        return s ? 0 : fail(s.message);
    }
    // Reached only if a verb in the table of argument counts has no branch above, so a forgotten
    // branch ends in an error and not in silent success.
    return usageError("unknown verb or wrong arguments: " + verb);
}

} // namespace cli
