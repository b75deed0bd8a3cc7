#include "tools/encoding/codepage_detector.h"

#include <QHash>
#include <cmath>
#include <optional>

namespace {

// A code page must read the texts at least this much more likely (natural log) than Latin-1
// before the guess leaves Latin-1: a single accented letter is no evidence.
constexpr double kMargin = 3.0;

struct Weight
{
    char32_t letter;
    double weight;
};

// Letter frequencies (per cent of letters, lower case) of the languages written in each code
// page. Approximate figures are enough: the wrong readings are usually far less likely.
const Weight kLatinBase[] = {
    {U'e', 12.7}, {U't', 9.1}, {U'a', 8.2},  {U'o', 7.5}, {U'i', 7.0}, {U'n', 6.7}, {U's', 6.3},
    {U'h', 6.1},  {U'r', 6.0}, {U'd', 4.3},  {U'l', 4.0}, {U'c', 2.8}, {U'u', 2.8}, {U'm', 2.4},
    {U'w', 2.4},  {U'f', 2.2}, {U'g', 2.0},  {U'y', 2.0}, {U'p', 1.9}, {U'b', 1.5}, {U'v', 1.0},
    {U'k', 0.8},  {U'j', 0.3}, {U'x', 0.15}, {U'q', 0.1}, {U'z', 0.3},
};
const Weight kWesternAccents[] = {
    {U'é', 30},  {U'è', 5},   {U'à', 6},   {U'ü', 6},    {U'ö', 5},   {U'ä', 7},   {U'ß', 3},
    {U'ñ', 4},   {U'ç', 2},   {U'á', 5},   {U'í', 5},    {U'ó', 6},   {U'ú', 2},   {U'ê', 2},
    {U'â', 1},   {U'ô', 1},   {U'î', 1},   {U'ï', 0.5},  {U'ë', 0.5}, {U'å', 6},   {U'ø', 4},
    {U'æ', 2},   {U'ã', 3},   {U'õ', 1},   {U'ì', 0.5},  {U'ò', 0.5}, {U'ù', 0.5}, {U'û', 0.3},
    {U'ý', 0.3}, {U'ð', 0.2}, {U'þ', 0.2}, {U'ÿ', 0.05},
};
const Weight kCentralAccents[] = {
    {U'á', 10},  {U'é', 8},   {U'í', 9},    {U'ó', 4},    {U'ú', 1.5}, {U'ý', 4},   {U'č', 6},
    {U'ř', 4},   {U'ž', 5},   {U'š', 5},    {U'ě', 5},    {U'ů', 2},   {U'ň', 0.5}, {U'ť', 0.3},
    {U'ď', 0.3}, {U'ą', 3},   {U'ę', 3},    {U'ł', 5},    {U'ś', 2},   {U'ż', 2.5}, {U'ź', 0.3},
    {U'ć', 1.5}, {U'ń', 1},   {U'ő', 2},    {U'ű', 0.5},  {U'ö', 2},   {U'ü', 1},   {U'ä', 0.3},
    {U'ô', 0.3}, {U'ľ', 0.5}, {U'ĺ', 0.05}, {U'ŕ', 0.05}, {U'đ', 0.3}, {U'ă', 1},   {U'â', 0.5},
    {U'î', 0.5}, {U'ş', 1},   {U'ţ', 0.5},
};
const Weight kCyrillic[] = {
    {U'о', 10.97}, {U'е', 8.45}, {U'а', 8.01},  {U'и', 7.35},  {U'н', 6.70},  {U'т', 6.26},
    {U'с', 5.47},  {U'р', 4.73}, {U'в', 4.54},  {U'л', 4.40},  {U'к', 3.49},  {U'м', 3.21},
    {U'д', 2.98},  {U'п', 2.81}, {U'у', 2.62},  {U'я', 2.01},  {U'ы', 1.90},  {U'ь', 1.74},
    {U'г', 1.70},  {U'з', 1.65}, {U'б', 1.59},  {U'ч', 1.44},  {U'й', 1.21},  {U'х', 0.97},
    {U'ж', 0.94},  {U'ш', 0.73}, {U'ю', 0.64},  {U'ц', 0.48},  {U'щ', 0.36},  {U'э', 0.32},
    {U'ф', 0.26},  {U'ъ', 0.04}, {U'ё', 0.04},  {U'і', 0.5},   {U'ї', 0.1},   {U'є', 0.1},
    {U'ґ', 0.02},  {U'ў', 0.02}, {U'ј', 0.05},  {U'љ', 0.02},  {U'њ', 0.02},  {U'ћ', 0.02},
    {U'џ', 0.01},  {U'ђ', 0.01}, {U'ѓ', 0.005}, {U'ќ', 0.005}, {U'ѕ', 0.005},
};
const Weight kGreek[] = {
    {U'α', 12},  {U'ο', 9.5}, {U'ι', 8},   {U'ε', 8},   {U'τ', 8},   {U'ν', 7},    {U'σ', 4.5},
    {U'ς', 2.5}, {U'η', 5},   {U'υ', 4},   {U'ρ', 4.5}, {U'π', 4},   {U'κ', 4},    {U'μ', 3.5},
    {U'λ', 3},   {U'ω', 2},   {U'δ', 2},   {U'γ', 2},   {U'χ', 1.2}, {U'θ', 1.5},  {U'φ', 1},
    {U'β', 0.7}, {U'ξ', 0.5}, {U'ψ', 0.2}, {U'ζ', 0.4}, {U'ά', 2},   {U'έ', 1.5},  {U'ή', 1},
    {U'ί', 1.5}, {U'ό', 1.5}, {U'ύ', 1},   {U'ώ', 0.7}, {U'ϊ', 0.1}, {U'ΐ', 0.05}, {U'ϋ', 0.05},
};

// Probability of a letter not in a language's table (another script's, or a rare one).
constexpr double kForeignLetter = 1e-5;
// An ASCII letter inside a word of a language written in another script.
constexpr double kAsciiInForeignScript = 1e-3;
// A symbol (not a letter) above ASCII: quotes, degree, numero sign...
constexpr double kSymbol = 2e-4;
constexpr double kSymbolInWord = 1e-6;
// A control character or a code point no text uses.
constexpr double kNonsense = 1e-9;

struct Model
{
    QHash<char32_t, double> logp; // by lower-case letter
    double asciiLetterLog = 0.0;  // per ASCII letter inside a scored word
    QString vowels;               // lower case
};

const char16_t kLatinVowels[] = u"aeiouyàáâãäåæèéêëìíîïòóôõöøùúûüýÿěůőűąęă";
const char16_t kCyrillicVowels[] = u"аеёиоуыэюяіїєў";
const char16_t kGreekVowels[] = u"αεηιουωάέήίόύώϊϋΐΰ";

void addTable(Model& m, const Weight* table, std::size_t count, double share)
{
    double total = 0;
    for (std::size_t i = 0; i < count; ++i)
        total += table[i].weight;
    for (std::size_t i = 0; i < count; ++i)
        m.logp[table[i].letter] = std::log(share * table[i].weight / total);
}

template <std::size_t N> void add(Model& m, const Weight (&table)[N], double share)
{
    addTable(m, table, N, share);
}

Model latinModel(const Weight* accents, std::size_t count, double accentShare)
{
    Model m;
    add(m, kLatinBase, 1.0 - accentShare);
    addTable(m, accents, count, accentShare);
    m.asciiLetterLog = 0; // read from the table
    m.vowels = QString::fromUtf16(kLatinVowels);
    return m;
}

const Model& modelFor(CodePage page)
{
    static const Model western = latinModel(kWesternAccents, std::size(kWesternAccents), 0.025);
    static const Model central = latinModel(kCentralAccents, std::size(kCentralAccents), 0.08);
    static const Model cyrillic = [] {
        Model m;
        add(m, kCyrillic, 1.0);
        m.asciiLetterLog = std::log(kAsciiInForeignScript);
        m.vowels = QString::fromUtf16(kCyrillicVowels);
        return m;
    }();
    static const Model greek = [] {
        Model m;
        add(m, kGreek, 1.0);
        m.asciiLetterLog = std::log(kAsciiInForeignScript);
        m.vowels = QString::fromUtf16(kGreekVowels);
        return m;
    }();
    switch (page) {
    case CodePage::Windows1250:
        return central;
    case CodePage::Windows1251:
    case CodePage::Koi8R:
        return cyrillic;
    case CodePage::Windows1253:
        return greek;
    default:
        return western;
    }
}

bool isWordBreak(char32_t c)
{
    return c < 0x80 && !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
}

// How likely a word is in a single-byte code page's languages: its letters' frequencies and
// its case pattern (a capital after a small letter inside a word is rare in every script).
double scoreWord(const QList<char32_t>& word, const Model& m)
{
    double score = 0;
    bool hasHigh = false;
    for (char32_t c : word)
        hasHigh = hasHigh || c >= 0x80;
    if (!hasHigh)
        return 0; // the same in every reading
    enum { None, Lower, Upper } previous = None;
    int letters = 0;
    int vowels = 0;
    int consonantRun = 0;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char32_t c = word[i];
        const bool ascii = c < 0x80;
        const bool letter = QChar::isLetter(c);
        if (!letter) {
            // Quotes and signs stand beside words; one between letters is a misread letter.
            const bool inWord = (i > 0 && QChar::isLetter(word[i - 1])) ||
                                (i + 1 < word.size() && QChar::isLetter(word[i + 1]));
            if ((c >= 0x80 && c < 0xA0) || c == 0xFFFD)
                score += std::log(kNonsense);
            else
                score += std::log(inWord ? kSymbolInWord : kSymbol);
            previous = None;
            continue;
        }
        const char32_t lower = QChar::toLower(c);
        const bool upper = lower != c;
        ++letters;
        if (lower <= 0xFFFF && m.vowels.contains(QChar(static_cast<char16_t>(lower)))) {
            ++vowels;
            consonantRun = 0;
        } else if (++consonantRun > 3) {
            score += std::log(0.1); // long runs of consonants are rare in every language here
        }
        if (ascii && m.asciiLetterLog != 0)
            score += m.asciiLetterLog;
        else
            score += m.logp.value(lower, std::log(kForeignLetter));
        if (previous == Lower && upper)
            score += std::log(0.01);
        previous = upper ? Upper : Lower;
    }
    if (letters >= 3 && vowels == 0)
        score += std::log(0.01); // a word without a vowel
    return score;
}

double scoreSingleByte(const QString& text, CodePage page)
{
    const Model& m = modelFor(page);
    double score = 0;
    QList<char32_t> word;
    for (char32_t c : text.toUcs4()) {
        if (isWordBreak(c)) {
            score += scoreWord(word, m);
            word.clear();
        } else {
            word.append(c);
        }
    }
    return score + scoreWord(word, m);
}

// The double-byte sets: each character's class by its bytes, with how often that class comes
// in the language (per character). ASCII between them costs nothing, as in the single-byte
// readings; an ASCII letter glued to a CJK character is scored like one in a foreign script.
double scoreShiftJis(const QByteArray& b)
{
    double score = 0;
    for (qsizetype i = 0; i < b.size(); ++i) {
        const auto lead = static_cast<unsigned char>(b[i]);
        if (lead < 0x80)
            continue;
        if (lead >= 0xA1 && lead <= 0xDF) { // half-width katakana
            score += std::log(1e-4);
            continue;
        }
        if (i + 1 >= b.size())
            return score + std::log(kNonsense);
        const int code = lead << 8 | static_cast<unsigned char>(b[++i]);
        double p = 1e-7;
        if (code >= 0x829F && code <= 0x82F1)
            p = 0.0125; // hiragana
        else if (code >= 0x8340 && code <= 0x8396)
            p = 0.006; // katakana
        else if (code == 0x815B || code == 0x8141 || code == 0x8142 || code == 0x8145)
            p = 0.01; // prolonged sound mark, comma, full stop, middle dot
        else if (code >= 0x8140 && code <= 0x81FC)
            p = 0.001;
        else if (code >= 0x824F && code <= 0x829A)
            p = 0.0005; // full-width letters and digits
        else if (code >= 0x889F && code <= 0x9872)
            p = 4e-4; // the common kanji
        else if (code >= 0x989F && code <= 0xEAA4)
            p = 2e-6; // the rarer kanji
        else if (lead >= 0xF0 && lead <= 0xF9)
            p = kNonsense; // user-defined
        score += std::log(p);
    }
    return score;
}

double scoreGbk(const QByteArray& b)
{
    double score = 0;
    for (qsizetype i = 0; i < b.size(); ++i) {
        const auto lead = static_cast<unsigned char>(b[i]);
        if (lead < 0x80)
            continue;
        if (i + 1 >= b.size())
            return score + std::log(kNonsense);
        const auto trail = static_cast<unsigned char>(b[++i]);
        double p = 1e-6; // the extension beyond GB 2312
        if (trail >= 0xA1) {
            if (lead == 0xA1)
                p = 0.003; // punctuation
            else if (lead == 0xA3)
                p = 0.0005; // full-width ASCII
            else if (lead >= 0xA4 && lead <= 0xA9)
                p = 1e-6; // kana, Greek, Cyrillic, pinyin, box drawing
            else if (lead >= 0xB0 && lead <= 0xD7)
                p = 1.4e-3; // the common hanzi
            else if (lead >= 0xD8 && lead <= 0xF7)
                p = 1e-5; // the rarer hanzi
        }
        score += std::log(p);
    }
    return score;
}

// How likely the bytes are as a text of the code page; none when they are no text in it.
std::optional<double> scoreIn(const QByteArray& bytes, CodePage page)
{
    const std::optional<QString> text = DecodeBytes(bytes, page);
    if (!text)
        return std::nullopt;
    // ASCII letters in a word with CJK characters: as in a word of a foreign script.
    auto asciiGluedToHigh = [&] {
        double s = 0;
        int asciiLetters = 0;
        bool high = false;
        auto endWord = [&] {
            if (high)
                s += asciiLetters * std::log(kAsciiInForeignScript);
            asciiLetters = 0;
            high = false;
        };
        for (char32_t c : text->toUcs4()) {
            if (isWordBreak(c))
                endWord();
            else if (c < 0x80)
                ++asciiLetters;
            else
                high = true;
        }
        endWord();
        return s;
    };
    switch (page) {
    case CodePage::ShiftJis:
        return scoreShiftJis(bytes) + asciiGluedToHigh();
    case CodePage::Gbk:
        return scoreGbk(bytes) + asciiGluedToHigh();
    case CodePage::Utf8:
        return std::nullopt; // decided before scoring
    default:
        return scoreSingleByte(*text, page);
    }
}

// Valid UTF-8 with at least one multi-byte character: other code pages almost never produce
// that by chance.
bool isMultiByteUtf8(const QByteArray& bytes)
{
    if (!HasHighBytes(bytes))
        return false;
    const std::optional<QString> text = DecodeBytes(bytes, CodePage::Utf8);
    if (!text)
        return false;
    for (const QChar c : *text)
        if (c.unicode() >= 0x80 && c.unicode() < 0xA0)
            return false;
    return true;
}

} // namespace

bool HasHighBytes(const QByteArray& bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

bool ReadsBetterIn(const QByteArray& bytes, CodePage page)
{
    if (page == CodePage::Latin1 || !HasHighBytes(bytes))
        return false;
    if (page == CodePage::Utf8)
        return isMultiByteUtf8(bytes);
    const std::optional<double> score = scoreIn(bytes, page);
    return score && *score > *scoreIn(bytes, CodePage::Latin1);
}

CodePageGuess DetectCodePage(const QList<QByteArray>& texts)
{
    QList<QByteArray> high;
    for (const QByteArray& t : texts)
        if (HasHighBytes(t))
            high.append(t);
    CodePageGuess guess;
    if (high.isEmpty())
        return guess;
    bool allUtf8 = true;
    for (const QByteArray& t : high)
        allUtf8 = allUtf8 && isMultiByteUtf8(t);
    if (allUtf8) {
        guess.page = CodePage::Utf8;
        guess.margin = kMargin;
        return guess;
    }
    double latin = 0;
    for (const QByteArray& t : high)
        latin += *scoreIn(t, CodePage::Latin1);
    double best = latin;
    for (const CodePageInfo& info : CodePages()) {
        if (info.page == CodePage::Latin1 || info.page == CodePage::Utf8)
            continue;
        double total = 0;
        bool readable = true;
        for (const QByteArray& t : high) {
            const std::optional<double> s = scoreIn(t, info.page);
            if (!s) {
                readable = false;
                break;
            }
            total += *s;
        }
        if (readable && total > best) {
            best = total;
            guess.page = info.page;
        }
    }
    guess.margin = best - latin;
    if (guess.margin < kMargin)
        guess = CodePageGuess{};
    return guess;
}

CodePageGuess DetectCodePage(const QByteArray& bytes)
{
    CodePageGuess guess = DetectCodePage(QList<QByteArray>{bytes});
    guess.text = DecodeBytes(bytes, guess.page).value_or(QString::fromLatin1(bytes));
    return guess;
}
