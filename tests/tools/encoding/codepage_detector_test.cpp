/*
 * Measures how well the code page detector guesses from the few bytes a tag text offers, then pins
 * single cases. Word lists per language feed a seeded generator that makes short texts; each is
 * encoded in its page, handed to DetectCodePage as bare bytes and compared with the original. The
 * later tests cover known titles, several texts judged together, the choice for one text within a
 * file whose page is known, and the lookup of page names.
 */
#include "tools/encoding/codepage_detector.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <cstdio>

namespace {

// Words of the languages each code page carries; the corpus texts are made of them.
struct Language
{
    CodePage page;
    const char* name;
    // Must not be empty, and neither may a word in it: corpus() picks by remainder and changes the
    // first letter in place.
    QStringList words;
    // Empty for Japanese and Chinese, where words are written without spaces.
    QString separator = " ";
};

// Built once, on the first call. The literals inside a list are joined before split(), so a line
// that is followed by another has to end in a space or two words would merge.
const std::vector<Language>& languages()
{
    static const std::vector<Language> all = {
        {CodePage::Windows1251, "windows-1251",
         QString("любовь ночь город песня время звезда море дорога сердце небо память дождь "
                 "ветер осень зима весна лето солнце луна мечта жизнь друг война мир река "
                 "группа альбом концерт живой лучшие хиты романс вальс танго кино весёлый "
                 "последний белые розы чёрный кот стрела берег огонь")
             .split(' ')},
        {CodePage::Koi8R, "koi8-r",
         QString("любовь ночь город песня время звезда море дорога сердце небо память дождь "
                 "ветер осень зима весна лето солнце луна мечта жизнь друг война мир река "
                 "группа альбом концерт живой лучшие хиты романс вальс танго кино весёлый "
                 "последний белые розы чёрный кот стрела берег огонь")
             .split(' ')},
        {CodePage::Windows1250, "windows-1250",
         QString("píseň láska noc město řeka srdce hvězda žena muž dítě zpěvák kytara "
                 "ďábel můj tvůj čas život světlo tma déšť sníh jaro léto podzim zima "
                 "miłość piosenka gwiazda żółty księżyc słońce życie dziewczyna chłopak "
                 "szerelem dal éjszaka fényes város őszi szív kék virág")
             .split(' ')},
        {CodePage::Windows1253, "windows-1253",
         QString("αγάπη νύχτα τραγούδι καρδιά θάλασσα ουρανός αστέρι δρόμος ζωή όνειρο "
                 "φίλος χρόνος καλοκαίρι χειμώνας άνοιξη φθινόπωρο ήλιος φεγγάρι βροχή "
                 "αέρας σπίτι μουσική χορός γυναίκα άντρας παιδί πόλη ελπίδα φωτιά νερό")
             .split(' ')},
        {CodePage::ShiftJis, "shift_jis",
         QString("さくら 夜空 ありがとう 東京 恋人 さよなら 夢 君の名前 星 海 風 雨 ひかり "
                 "こころ なみだ 約束 永遠 未来 青春 桜 春 夏 秋 冬 花火 ラブソング ギター "
                 "ライブ ベスト アルバム 月 歌 声 空 光")
             .split(' '),
         ""},
        {CodePage::Gbk, "gbk",
         QString("月亮 爱情 朋友 时间 北京 天空 梦想 青春 故乡 音乐 歌声 大海 春天 "
                 "夜晚 城市 老歌 精选 演唱会 恋人 你好 再见 回忆 心情 永远 花开 雨天 "
                 "星星 山水 明天 世界")
             .split(' '),
         ""},
        // Western texts must stay as they are read.
        {CodePage::Latin1, "iso-8859-1 (stays)",
         QString("café crème déjà vu über schön straße mädchen größe niño señor canción "
                 "corazón amor été fenêtre garçon noël müde brücke fjord smørrebrød øl "
                 "sjö ångest ação coração pão lágrimas chanson fièvre première")
             .split(' ')},
    };
    return all;
}

// A fixed pseudo-random sequence: the corpus is the same on every run.
class Lcg
{
public:
    explicit Lcg(unsigned seed) : m_state(seed) {}
    // Returns a value from 0 to bound - 1; bound must not be zero.
    unsigned next(unsigned bound)
    {
        // The unsigned product wraps modulo 2^32, which the generator relies on. The low bits of
        // such a sequence repeat after short periods, so the upper 16 are used. Seed 7 gives 52332
        // first, and 52332 % 4 = 0 makes the first text of the corpus one word long.
        m_state = m_state * 1103515245u + 12345u;
        return (m_state >> 16) % bound;
    }

private:
    unsigned m_state;
};

// Short texts as tags hold them: one to four words, some in title case, some in capitals.
QStringList corpus(const Language& language, int count, unsigned seed)
{
    Lcg random(seed);
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        const int words = 1 + static_cast<int>(random.next(4));
        QStringList picked;
        for (int w = 0; w < words; ++w) {
            QString word = language.words[random.next(language.words.size())];
            // Out of ten values, 0 to 3 give title case, 4 gives capitals and 5 to 9 leave the
            // word as listed. Japanese and Chinese characters have no case and stay the same. The
            // value is drawn for those too, so the sequence moves on equally for each language.
            const unsigned form = random.next(10);
            if (form < 4)
                word[0] = word[0].toUpper();
            else if (form == 4)
                word = word.toUpper();
            picked.append(word);
        }
        texts.append(picked.join(language.separator));
    }
    return texts;
}

TEST(CodePageDetector, ReadsEachCodePageOnACorpusOfShortTexts)
{
    std::printf("| code page | texts | right | wrong | precision |\n|---|---|---|---|---|\n");
    for (const Language& language : languages()) {
        int right = 0;
        int wrong = 0;
        QStringList misses;
        // The seed is the same for each language. As the two Russian lists are equal, the
        // windows-1251 and koi8-r rows measure the same 200 texts in different bytes.
        for (const QString& text : corpus(language, 200, 7)) {
            const std::optional<QByteArray> bytes = EncodeText(text, language.page);
            // A word its page cannot hold is a mistake in the lists, not a miss of the detector,
            // so it ends the test instead of lowering the score.
            ASSERT_TRUE(bytes) << text.toStdString();
            // Right when the guess reads the original text back (a code page that reads the
            // bytes the same way is as good as the one they were written in).
            const CodePageGuess guess = DetectCodePage(*bytes);
            if (guess.text == text) {
                ++right;
            } else {
                ++wrong;
                misses.append(text + " (read as " + InfoOf(guess.page).name + ": " + guess.text +
                              ")");
            }
        }
        // The two counts add up to the 200 texts, so the limit of 90 percent allows 20 misses per
        // language.
        const double precision = 100.0 * right / (right + wrong);
        std::printf("| %s | %d | %d | %d | %.1f%% |\n", language.name, right + wrong, right, wrong,
                    precision);
        // The first five misses are enough to see a pattern; the table above has the full count.
        for (const QString& miss : misses.mid(0, 5))
            std::printf("    missed: %s\n", qPrintable(miss));
        EXPECT_GE(precision, 90.0) << language.name;
    }
}

TEST(CodePageDetector, KnownTexts)
{
    struct Case
    {
        const char* text;
        CodePage writtenIn;
        CodePage expected;
    };
    // The same Russian title appears in two encodings, so the detector has to tell the Cyrillic
    // pages apart by their bytes. The ASCII title reads alike in these pages and must fall back to
    // Latin-1.
    const Case cases[] = {
        {"Hello World", CodePage::Latin1, CodePage::Latin1},
        {"Crème brûlée", CodePage::Latin1, CodePage::Latin1},
        {"Dvořák", CodePage::Windows1250, CodePage::Windows1250},
        {"Кино - Группа крови", CodePage::Windows1251, CodePage::Windows1251},
        {"Кино - Группа крови", CodePage::Koi8R, CodePage::Koi8R},
        {"ДДТ", CodePage::Windows1251, CodePage::Windows1251},
        {"Μίκης Θεοδωράκης", CodePage::Windows1253, CodePage::Windows1253},
        {"宇多田ヒカル", CodePage::ShiftJis, CodePage::ShiftJis},
        {"王菲 - 红豆", CodePage::Gbk, CodePage::Gbk},
        {"Björk", CodePage::Utf8, CodePage::Utf8},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QByteArray bytes = *EncodeText(text, c.writtenIn);
        const CodePageGuess guess = DetectCodePage(bytes);
        // Stricter than the corpus test: the page itself must match, not just the text it yields.
        EXPECT_EQ(guess.page, c.expected) << c.text;
        EXPECT_EQ(guess.text, text) << c.text;
    }
}

TEST(CodePageDetector, TextsOfAFileAreGuessedTogether)
{
    // Each alone is one word; together they are clearly Cyrillic.
    const QList<QByteArray> texts = {*EncodeText("ночь", CodePage::Koi8R),
                                     *EncodeText("Ария", CodePage::Koi8R),
                                     *EncodeText("Live", CodePage::Koi8R)};
    EXPECT_EQ(DetectCodePage(texts).page, CodePage::Koi8R);
    // Plain ASCII gives no evidence for a page, so Latin-1, the reading that changes nothing, is
    // expected.
    EXPECT_EQ(DetectCodePage(QList<QByteArray>{"plain", "ascii"}).page, CodePage::Latin1);
}

// Once a page is known for a file, each text is still judged alone, so that a Western comment is
// not turned into Cyrillic.
TEST(CodePageDetector, AWesternTextOfACyrillicFileReadsBetterAsLatin1)
{
    EXPECT_TRUE(ReadsBetterIn(*EncodeText("ночь", CodePage::Koi8R), CodePage::Koi8R));
    EXPECT_FALSE(ReadsBetterIn(QByteArray("Caf\xe9"), CodePage::Koi8R));
    // Both readings are equal for ASCII, and a tie must not count as better.
    EXPECT_FALSE(ReadsBetterIn(QByteArray("plain"), CodePage::Koi8R));
    // C3 B6 is ö in UTF-8 but two odd characters in Latin-1.
    EXPECT_TRUE(ReadsBetterIn(QByteArray("Bj\xc3\xb6rk"), CodePage::Utf8));
}

TEST(CodePageDetector, SignsBesideWordsStayLatin1)
{
    for (const char* latin1 : {"\xa9 2001 Label", "\xabLive\xbb", "Caf\xe9 \xb0 21"}) {
        const CodePageGuess guess = DetectCodePage(QByteArray(latin1));
        EXPECT_EQ(guess.page, CodePage::Latin1) << latin1;
        EXPECT_EQ(guess.text, QString::fromLatin1(latin1));
    }
}

TEST(CodePage, NamesAndAliases)
{
    EXPECT_EQ(CodePageByName("CP1251"), CodePage::Windows1251);
    EXPECT_EQ(CodePageByName("koi8-r"), CodePage::Koi8R);
    EXPECT_EQ(CodePageByName("SJIS"), CodePage::ShiftJis);
    EXPECT_EQ(CodePageByName("latin1"), CodePage::Latin1);
    EXPECT_FALSE(CodePageByName("ebcdic"));
    // Windows-1251 assigns no character to 0x98, so decoding reports failure instead of putting in
    // a substitute.
    EXPECT_FALSE(DecodeBytes(QByteArray("\x98", 1), CodePage::Windows1251));
    // Latin-1 maps bytes to the code points of the same value, which is how misread text gives its
    // original bytes back.
    EXPECT_EQ(Latin1BytesOf(QString::fromLatin1("\xcf\xf0")), QByteArray("\xcf\xf0"));
}

} // namespace
