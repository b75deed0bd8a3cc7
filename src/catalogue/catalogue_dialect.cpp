#include "catalogue/catalogue_dialect.h"

#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace cataloguefold {

QString Fold(const QString& text)
{
    return text.toCaseFolded();
}

} // namespace cataloguefold

namespace {

constexpr char kCollation[] = "UNOCASE";
constexpr char kFoldFunction[] = "ufold";
constexpr char kLikeFunction[] = "ulike";
constexpr char kSignatureFunction[] = "rowsig";

bool isAscii(const unsigned char* s, int n)
{
    for (int i = 0; i < n; ++i)
        if (s[i] >= 0x80)
            return false;
    return true;
}

unsigned char asciiLower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// The collation: texts compared by their case-folded characters. ASCII is folded here; from the
// first other byte on, Qt folds the rest, so the two ways agree wherever both apply.
int compareFolded(void*, int n1, const void* p1, int n2, const void* p2)
{
    const auto* a = static_cast<const unsigned char*>(p1);
    const auto* b = static_cast<const unsigned char*>(p2);
    int i = 0;
    const int common = n1 < n2 ? n1 : n2;
    for (; i < common; ++i) {
        if (a[i] >= 0x80 || b[i] >= 0x80)
            break;
        const unsigned char x = asciiLower(a[i]);
        const unsigned char y = asciiLower(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // One is a prefix of the other: no character folds to nothing, so the shorter comes first.
    if (i == common)
        return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
    const QString restA = QString::fromUtf8(reinterpret_cast<const char*>(a + i), n1 - i);
    const QString restB = QString::fromUtf8(reinterpret_cast<const char*>(b + i), n2 - i);
    const int c = restA.compare(restB, Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void foldFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = sqlite3_value_text(argv[0]);
    const int n = sqlite3_value_bytes(argv[0]);
    if (isAscii(text, n)) {
        thread_local std::string folded;
        folded.assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(n));
        for (char& c : folded)
            c = static_cast<char>(asciiLower(static_cast<unsigned char>(c)));
        sqlite3_result_text(context, folded.data(), n, SQLITE_TRANSIENT);
        return;
    }
    const QByteArray folded =
        cataloguefold::Fold(QString::fromUtf8(reinterpret_cast<const char*>(text), n)).toUtf8();
    sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

// LIKE matching of a text against a folded pattern: "%" any text, "_" any one character, "\\"
// makes the next character stand for itself. fold folds one character of the text. Backtracks to
// the last "%" only, which is enough for a pattern whose only repetition is "%".
template <typename Char, typename Fold>
bool likeMatch(const Char* s, qsizetype n, const Char* p, qsizetype m, Fold fold)
{
    qsizetype i = 0, j = 0, starP = -1, starS = 0;
    while (i < n) {
        if (j < m && p[j] == Char('%')) {
            starP = j++;
            starS = i;
            continue;
        }
        if (j < m) {
            const bool escaped = p[j] == Char('\\') && j + 1 < m;
            const Char want = escaped ? p[j + 1] : p[j];
            if ((!escaped && want == Char('_')) || want == fold(s[i])) {
                ++i;
                j += escaped ? 2 : 1;
                continue;
            }
        }
        if (starP < 0)
            return false;
        j = starP + 1;
        i = ++starS;
    }
    while (j < m && p[j] == Char('%'))
        ++j;
    return j == m;
}

// The code points of UTF-8 text; a byte that starts no valid sequence reads as U+FFFD.
void decodeUtf8(const unsigned char* s, int n, std::u32string& out)
{
    out.clear();
    for (int i = 0; i < n;) {
        const unsigned char c = s[i];
        int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > n) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t code = length == 1 ? c : c & (0xFF >> (length + 1));
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            valid = valid && (s[i + k] & 0xC0) == 0x80;
            code = (code << 6) | (s[i + k] & 0x3F);
        }
        out.push_back(valid ? code : char32_t(0xFFFD));
        i += valid ? length : 1;
    }
}

// ulike(text, pattern): the text, case-folded, matches the folded pattern. Characters are folded
// as they are compared, ASCII here and the others by Qt's folding, as every fold of the catalogue.
void likeFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = sqlite3_value_text(argv[0]);
    const int n = sqlite3_value_bytes(argv[0]);
    const auto* pattern = sqlite3_value_text(argv[1]);
    const int m = sqlite3_value_bytes(argv[1]);
    if (isAscii(text, n) && isAscii(pattern, m)) {
        sqlite3_result_int(context, likeMatch(text, n, pattern, m, asciiLower));
        return;
    }
    // The pattern is the same for every row of a statement: decoded once and kept with it.
    auto* decodedPattern = static_cast<std::u32string*>(sqlite3_get_auxdata(context, 1));
    if (!decodedPattern) {
        decodedPattern = new std::u32string;
        decodeUtf8(pattern, m, *decodedPattern);
        sqlite3_set_auxdata(context, 1, decodedPattern,
                            [](void* p) { delete static_cast<std::u32string*>(p); });
        decodedPattern = static_cast<std::u32string*>(sqlite3_get_auxdata(context, 1));
    }
    thread_local std::u32string decodedText;
    decodeUtf8(text, n, decodedText);
    std::u32string local;
    if (!decodedPattern) {
        decodeUtf8(pattern, m, local);
        decodedPattern = &local;
    }
    sqlite3_result_int(context,
                       likeMatch(decodedText.data(), qsizetype(decodedText.size()),
                                 decodedPattern->data(), qsizetype(decodedPattern->size()),
                                 [](char32_t c) { return QChar::toCaseFolded(c); }));
}

// FNV-1a over the values, each with its kind and, for texts, its length, so that no two lists of
// values run together.
struct Fingerprint
{
    quint64 hash = 14695981039346656037ULL;

    void bytes(const void* data, std::size_t n)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            hash ^= p[i];
            hash *= 1099511628211ULL;
        }
    }
    void null() { kind(0); }
    void integer(qint64 value)
    {
        kind(1);
        bytes(&value, sizeof value);
    }
    void text(const char* data, qint64 n)
    {
        kind(2);
        bytes(&n, sizeof n);
        bytes(data, std::size_t(n));
    }
    void kind(unsigned char k) { bytes(&k, 1); }
};

void signatureFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    Fingerprint f;
    for (int i = 0; i < argc; ++i) {
        switch (sqlite3_value_type(argv[i])) {
        case SQLITE_NULL:
            f.null();
            break;
        case SQLITE_INTEGER:
            f.integer(sqlite3_value_int64(argv[i]));
            break;
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[i]));
            f.text(text, sqlite3_value_bytes(argv[i]));
            break;
        }
        }
    }
    sqlite3_result_int64(context, qint64(f.hash));
}

// LIKE's own characters and the escape character stand for themselves.
QString escapeLike(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == '\\' || c == '%' || c == '_')
            out += '\\';
        out += c;
    }
    return out;
}

class SqliteDialect : public CatalogueDialect
{
public:
    SqlStatus Prepare(QSqlDatabase& db) const override
    {
        const QVariant handle = db.driver()->handle();
        if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
            return SqlStatus::failure("The catalogue's database driver gives no SQLite handle.");
        sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData());
        if (!connection)
            return SqlStatus::failure("The catalogue's connection is not open.");
        if (sqlite3_create_collation_v2(connection, kCollation, SQLITE_UTF8, nullptr,
                                        compareFolded, nullptr) != SQLITE_OK ||
            sqlite3_create_function_v2(connection, kFoldFunction, 1,
                                       SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, foldFunction,
                                       nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_create_function_v2(connection, kLikeFunction, 2,
                                       SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, likeFunction,
                                       nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_create_function_v2(connection, kSignatureFunction, -1,
                                       SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                       signatureFunction, nullptr, nullptr,
                                       nullptr) != SQLITE_OK)
            return SqlStatus::failure(QString::fromUtf8(sqlite3_errmsg(connection)));
        return {};
    }

    QString CompareText(const QString& column, const QString& op) const override
    {
        return CompareTextTo(column, op, "?");
    }
    QString CompareTextTo(const QString& column, const QString& op,
                          const QString& other) const override
    {
        return column + ' ' + op + ' ' + other + " COLLATE " + kCollation;
    }
    QString MatchText(const QString& column, bool negated) const override
    {
        return QString(negated ? "NOT " : "") + kLikeFunction + '(' + column + ", ?)";
    }
    QString FoldedTerm(const QString& column) const override
    {
        return column + " COLLATE " + kCollation;
    }
    QString UserPattern(const QString& pattern) const override
    {
        QString out = escapeLike(cataloguefold::Fold(pattern));
        out.replace('*', '%');
        out.replace('?', '_');
        return out;
    }
    QString StartsWithPattern(const QString& prefix) const override
    {
        return escapeLike(cataloguefold::Fold(prefix)) + '%';
    }
    QString ContainsPattern(const QString& text) const override
    {
        return '%' + escapeLike(cataloguefold::Fold(text)) + '%';
    }
    QString IndexCollation() const override { return kCollation; }
    QString RowSignature(const QStringList& columns) const override
    {
        return QString(kSignatureFunction) + '(' + columns.join(", ") + ')';
    }
    QString DistinctValues(const QString& column, const QString& where) const override
    {
        return "SELECT DISTINCT " + FoldedTerm(column) + " FROM tblDetail " + where +
               " ORDER BY 1";
    }
    QStringList BeginWrite() const override { return {"BEGIN IMMEDIATE"}; }
    QString ReturningId(const QString&) const override { return {}; }
    bool IsServer() const override { return false; }
};

// Holding this advisory lock for a transaction makes the writers of one server catalogue take
// turns, as SQLite's write lock does: a check and the insert it allows are one step there too.
constexpr char kWriterLock[] = "SELECT pg_advisory_xact_lock(1330795086)";

// PostgreSQL compares orvane_fold() of both sides: the server's lower case of Unicode texts
// (a UTF-8 database with a character type other than C) with the few letters whose case folding
// differs from their lower case (final sigma, the Greek symbol variants, long s) folded as
// cataloguefold::Fold does. LIKE takes the backslash as its escape character by default.
class PostgresDialect : public CatalogueDialect
{
public:
    SqlStatus Prepare(QSqlDatabase& db) const override
    {
        QSqlQuery q(db);
        if (!q.exec("SET client_encoding TO 'UTF8'") ||
            !q.exec("SET standard_conforming_strings TO on"))
            return SqlStatus::fromQuery(q);
        return {};
    }
    QString CompareText(const QString& column, const QString& op) const override
    {
        return CompareTextTo(column, op, "?");
    }
    QString CompareTextTo(const QString& column, const QString& op,
                          const QString& other) const override
    {
        return FoldedTerm(column) + ' ' + op + ' ' + FoldedTerm(other);
    }
    QString MatchText(const QString& column, bool negated) const override
    {
        return FoldedTerm(column) + (negated ? " NOT LIKE ?" : " LIKE ?");
    }
    QString FoldedTerm(const QString& column) const override
    {
        // The sort orders the value views group by, and the texts searched most, keep their
        // folded text in a stored column: a view or search reads it rather than folding every
        // record again.
        static const QStringList keyed = {"artistsortorder", "albumsortorder", "titlesortorder",
                                          "artist", "title", "album"};
        if (keyed.contains(column.section('.', -1), Qt::CaseInsensitive))
            return column + "_fold";
        return "orvane_fold(" + column + ')';
    }
    QString UserPattern(const QString& pattern) const override
    {
        QString out = escapeLike(cataloguefold::Fold(pattern));
        out.replace('*', '%');
        out.replace('?', '_');
        return out;
    }
    QString StartsWithPattern(const QString& prefix) const override
    {
        return escapeLike(cataloguefold::Fold(prefix)) + '%';
    }
    QString ContainsPattern(const QString& text) const override
    {
        return '%' + escapeLike(cataloguefold::Fold(text)) + '%';
    }
    QString IndexCollation() const override { return {}; }
    QString DistinctValues(const QString& column, const QString& where) const override
    {
        // One stored spelling of each folded value.
        return "SELECT MIN(" + column + ") FROM tblDetail " + where + " GROUP BY " +
               FoldedTerm(column) + " ORDER BY " + FoldedTerm(column);
    }
    QString RowSignature(const QStringList&) const override { return "NULL"; }
    QStringList BeginWrite() const override { return {"BEGIN", kWriterLock}; }
    QString ReturningId(const QString& column) const override { return " RETURNING " + column; }
    bool IsServer() const override { return true; }
};

} // namespace

qint64 ValuesSignature(const QVariantList& values)
{
    Fingerprint f;
    for (const QVariant& v : values) {
        if (v.isNull()) {
            f.null();
        } else if (v.typeId() == QMetaType::QString) {
            const QByteArray utf8 = v.toString().toUtf8();
            f.text(utf8.constData(), utf8.size());
        } else {
            f.integer(v.toLongLong());
        }
    }
    return qint64(f.hash);
}

const CatalogueDialect& DialectOf(const QSqlDatabase& db)
{
    static const SqliteDialect sqlite;
    static const PostgresDialect postgres;
    return db.driverName() == "QPSQL" ? static_cast<const CatalogueDialect&>(postgres) : sqlite;
}

qint64 InsertedId(const QSqlDatabase& db, QSqlQuery& insert)
{
    if (DialectOf(db).IsServer())
        return insert.next() ? insert.value(0).toLongLong() : 0;
    return insert.lastInsertId().toLongLong();
}
