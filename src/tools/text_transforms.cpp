/*
 * Changes the case of text and replaces whole words, alone or as a sequence of actions chosen by
 * digits. In a sequence each action works on the result of the one before, so the order of the
 * digits matters. Most case changes work on a list of code points instead of UTF-16 units, so a
 * letter stored as a surrogate pair is handled as one character. The helpers expect non-empty text
 * where they touch the first character; the public functions return early for empty text.
 */
#include "tools/text_transforms.h"

#include <QChar>

namespace {

// Covers the blank and the control characters below it, such as tab and line feed. A no-break
// space (0xA0) is kept.
bool isTrimmed(QChar c)
{
    return c.unicode() <= 0x20;
}

QString trimRight(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && isTrimmed(text[end - 1]))
        --end;
    text.truncate(end);
    return text;
}

// Letters of scripts without case give false, so next to a sigma they count as no letter.
bool isCasedLetter(char32_t c)
{
    return QChar::isLetter(c) && (QChar::isLower(c) || QChar::isUpper(c) || QChar::isTitleCase(c));
}

// Unicode lowers a capital sigma to a final sigma at the end of a word; QString maps it to the
// medial form everywhere. A sigma preceded by a cased letter and not followed by one is final.
void applyFinalSigma(QList<uint>& text)
{
    constexpr char32_t kSigma = 0x03C3, kFinalSigma = 0x03C2;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != kSigma)
            continue;
        qsizetype before = i - 1;
        // Combining marks are skipped in both directions, so an accent between two letters does
        // not pass for the edge of a word.
        while (before >= 0 && QChar::category(text[before]) == QChar::Mark_NonSpacing)
            --before;
        qsizetype after = i + 1;
        while (after < text.size() && QChar::category(text[after]) == QChar::Mark_NonSpacing)
            ++after;
        if (before >= 0 && isCasedLetter(text[before]) &&
            (after >= text.size() || !isCasedLetter(text[after])))
            text[i] = kFinalSigma;
    }
}

// Expects text already lowered; the original serves only to find out whether it had a capital
// sigma, which can no longer be seen after lowering.
QList<uint> lowerCodePoints(const QString& text, const QString& original)
{
    QList<uint> points = text.toUcs4();
    // Only capital sigmas of the original become final sigmas; a typed medial sigma stays.
    if (original.contains(QChar(0x03A3)))
        applyFinalSigma(points);
    return points;
}

QString fromCodePoints(const QList<uint>& points)
{
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size());
}

// The capital a word starts with: the title case of the character (Ǆ -> ǅ), which for most
// letters is the upper case.
char32_t capitalOf(char32_t c)
{
    // Maps one code point to one code point, so the lists keep their length.
    return QChar::toTitleCase(c);
}

QString lowered(const QString& text)
{
    return fromCodePoints(lowerCodePoints(text.toLower(), text));
}

// Lowers everything, then capitalizes the first code point and each one that follows a starter.
// With " /-.(" as starters, "AC/DC live" becomes "Ac/Dc Live". The blank is added here, so it
// starts a word even if the setting lacks it.
QString capitalizeWords(const QString& text, const QString& wordStarts)
{
    const QString starts = wordStarts + QLatin1Char(' ');
    const QList<uint> starters = starts.toUcs4();
    QList<uint> points = lowerCodePoints(text.toLower(), text);
    for (qsizetype i = 0; i < points.size(); ++i)
        if (i == 0 || starters.contains(points[i - 1]))
            points[i] = capitalOf(points[i]);
    return fromCodePoints(points);
}

// Needs at least one character, which Capitalize ensures. Only the first code point changes, even
// if it is no letter: "(hello" stays as it is.
QString capitalizeFirst(const QString& text)
{
    QList<uint> points = text.toUcs4();
    points[0] = capitalOf(points[0]);
    return fromCodePoints(points);
}

// Runs the word once through the rules in order. With a to b followed by b to c, "a" ends as "c";
// in the reverse order it ends as "b". Ignoring case affects only the comparison, and the
// replacement goes in as written.
QString replaceWord(QString word, const WordRules& rules, bool caseInsensitive)
{
    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // A table changed outside the program may pair fewer replacements than originals.
    const qsizetype count = qMin(rules.originals.size(), rules.replacements.size());
    for (qsizetype j = 0; j < count; ++j) {
        // A rule with nothing to match would turn every run of blanks into its replacement.
        if (rules.originals[j].isEmpty())
            continue;
        if (word.compare(rules.originals[j], cs) == 0)
            word = rules.replacements[j];
    }
    return word;
}

} // namespace

QString Capitalize(const QString& text, CapitalizeMode mode, const QString& wordStarts)
{
    if (text.isEmpty())
        return text;
    switch (mode) {
    case CapitalizeMode::Sentence:
        // Lowers first, so "HELLO World" becomes "Hello world"; FirstCharacter leaves the rest
        // alone and gives "HELLO World".
        return capitalizeFirst(lowered(text));
    case CapitalizeMode::Words:
        return capitalizeWords(text, wordStarts);
    case CapitalizeMode::Lower:
        return lowered(text);
    case CapitalizeMode::Upper:
        return text.toUpper();
    case CapitalizeMode::FirstCharacter:
        return capitalizeFirst(text);
    }
    return text;
}

QString ReplaceWords(const QString& text, const WordRules& rules, bool caseInsensitive)
{
    if (text.isEmpty())
        return text;
    QString result;
    qsizetype from = 0;
    for (;;) {
        const qsizetype blank = text.indexOf(QLatin1Char(' '), from);
        if (blank < 0)
            break;
        // The piece includes its blank, which the trim takes off together with control characters
        // before it. Between two blanks the piece becomes empty, matches no rule, and still adds
        // its blank, which keeps inner runs intact.
        result += replaceWord(trimRight(text.mid(from, blank - from + 1)), rules, caseInsensitive);
        result += QLatin1Char(' ');
        from = blank + 1;
    }
    const QString last = trimRight(text.mid(from));
    if (!last.isEmpty())
        result += replaceWord(last, rules, caseInsensitive) + QLatin1Char(' ');
    // Drops the blank added after the last word, and also blanks that ended the text or the last
    // replacement.
    return trimRight(result);
}

QString ApplyTextTransforms(const QString& text, const WordRules& rules,
                            const TextTransformSettings& settings)
{
    QString result = text;
    // With "04" the word rules see the original case and their replacements are then lowered; with
    // "40" the replacements keep their case. A repeated digit runs its action again.
    for (const QChar action : settings.actions) {
        switch (action.unicode()) {
        case '0':
            result = ReplaceWords(result, rules, settings.caseInsensitive);
            break;
        case '1':
            result = Capitalize(result, CapitalizeMode::Sentence, settings.wordStarts);
            break;
        case '2':
            result = Capitalize(result, CapitalizeMode::Words, settings.wordStarts);
            break;
        case '3':
            result = Capitalize(result, CapitalizeMode::Upper, settings.wordStarts);
            break;
        case '4':
            result = Capitalize(result, CapitalizeMode::Lower, settings.wordStarts);
            break;
        case '5':
            result = Capitalize(result, CapitalizeMode::FirstCharacter, settings.wordStarts);
            break;
        default:
            break;
        }
    }
    return result;
}

// The position of a label is its digit in the action sequence, so this order must follow the cases
// in ApplyTextTransforms.
QStringList TextTransformActionLabels()
{
    return {QStringLiteral("Word Replacer"), QStringLiteral("Capitalizer Sentence Mode"),
            QStringLiteral("Capitalizer Word Mode"), QStringLiteral("Capitalizer Uppercase Mode"),
            QStringLiteral("Capitalizer Lowercase Mode"),
            QStringLiteral("Capitalizer First Character")};
}
