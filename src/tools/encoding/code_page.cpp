/*
 * Converts between the bytes of a code page and QString through iconv, with UTF-8 as the form in
 * between. DecodeBytes and EncodeText take a Converter from a per-thread cache, and its Run turns
 * a failed conversion into an empty optional. The table in CodePages serves the lookups by value
 * and by name.
 */
#include "tools/encoding/code_page.h"

#include <cerrno>
#include <iconv.h>
#include <map>
#include <memory>
#include <utility>

namespace {

// iconv's names for the code pages. Shift-JIS is read as Windows' variant (CP932), a superset
// of the plain standard that most tags written on Windows use.
const char* iconvName(CodePage page)
{
    switch (page) {
    case CodePage::Latin1:
        return "ISO-8859-1";
    case CodePage::Utf8:
        return "UTF-8";
    case CodePage::Windows1250:
        return "WINDOWS-1250";
    case CodePage::Windows1251:
        return "WINDOWS-1251";
    case CodePage::Koi8R:
        return "KOI8-R";
    case CodePage::Windows1253:
        return "WINDOWS-1253";
    case CodePage::ShiftJis:
        return "CP932";
    case CodePage::Gbk:
        return "GBK";
    }
    return "ISO-8859-1";
}

// One converter per direction and code page and thread: opening one costs more than a short
// conversion.
class Converter
{
public:
    // iconv_open takes the target first. A failed open leaves -1 in m_cd, which Run and the
    // destructor both test for.
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    // A copy would close the same descriptor a second time.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // The whole input converted; none on an invalid or incomplete sequence.
    std::optional<QByteArray> Run(const QByteArray& input)
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            return std::nullopt;
        // Converters are reused, and a run that failed midway can leave state behind; this call
        // puts the descriptor back to its initial state.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        // Four bytes of room for each input byte, plus some for the flush below. If the output
        // still did not fit, iconv would fail and the result would be none.
        QByteArray out(input.size() * 4 + 16, Qt::Uninitialized);
        // iconv's signature wants a non-const pointer, though it only moves the pointer and does
        // not write to the input.
        char* in = const_cast<char*>(input.constData());
        size_t inLeft = static_cast<size_t>(input.size());
        char* o = out.data();
        size_t outLeft = static_cast<size_t>(out.size());
        if (iconv(m_cd, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1) || inLeft != 0)
            return std::nullopt;
        // With no input, iconv writes out whatever it still holds back; without this call the end
        // of the text could be missing.
        if (iconv(m_cd, nullptr, nullptr, &o, &outLeft) == static_cast<size_t>(-1))
            return std::nullopt;
        // Cuts off the unused room: 3 input bytes get a buffer of 28, and if 25 are left over, 3
        // remain.
        out.truncate(out.size() - static_cast<qsizetype>(outLeft));
        return out;
    }

private:
    iconv_t m_cd;
};

Converter& converter(CodePage page, bool decode)
{
    // A descriptor carries conversion state, so two threads must not use one at the same time;
    // each thread has its own map.
    thread_local std::map<std::pair<int, bool>, std::unique_ptr<Converter>> converters;
    // The first request for a pair creates an empty slot, which is filled below. The returned
    // reference stays valid as the map grows, until the thread ends.
    auto& slot = converters[{static_cast<int>(page), decode}];
    if (!slot)
        slot = decode ? std::make_unique<Converter>("UTF-8", iconvName(page))
                      : std::make_unique<Converter>(iconvName(page), "UTF-8");
    return *slot;
}

} // namespace

const std::vector<CodePageInfo>& CodePages()
{
    static const std::vector<CodePageInfo> pages = {
        {CodePage::Latin1, "iso-8859-1", "Latin-1 (ISO-8859-1, as read)"},
        {CodePage::Utf8, "utf-8", "UTF-8"},
        {CodePage::Windows1250, "windows-1250", "Central European (Windows-1250)"},
        {CodePage::Windows1251, "windows-1251", "Cyrillic (Windows-1251)"},
        {CodePage::Koi8R, "koi8-r", "Cyrillic (KOI8-R)"},
        {CodePage::Windows1253, "windows-1253", "Greek (Windows-1253)"},
        {CodePage::ShiftJis, "shift_jis", "Japanese (Shift-JIS)"},
        {CodePage::Gbk, "gbk", "Chinese (GBK)"},
    };
    return pages;
}

const CodePageInfo& InfoOf(CodePage page)
{
    for (const CodePageInfo& info : CodePages())
        if (info.page == page)
            return info;
    // A value missing from the table falls back to the first entry, so Latin-1 must stay at the
    // front.
    return CodePages().front();
}

std::optional<CodePage> CodePageByName(const QString& given)
{
    static const std::map<QString, CodePage> aliases = {
        {"latin1", CodePage::Latin1},      {"latin-1", CodePage::Latin1},
        {"iso8859-1", CodePage::Latin1},   {"utf8", CodePage::Utf8},
        {"cp1250", CodePage::Windows1250}, {"1250", CodePage::Windows1250},
        {"cp1251", CodePage::Windows1251}, {"1251", CodePage::Windows1251},
        {"koi8r", CodePage::Koi8R},        {"cp1253", CodePage::Windows1253},
        {"1253", CodePage::Windows1253},   {"sjis", CodePage::ShiftJis},
        {"shift-jis", CodePage::ShiftJis}, {"cp932", CodePage::ShiftJis},
        {"cp936", CodePage::Gbk},
    };
    // The names in both tables must be lower case, since the input is lowered before it is
    // compared.
    const QString name = given.trimmed().toLower();
    for (const CodePageInfo& info : CodePages())
        if (name == info.name)
            return info.page;
    if (const auto it = aliases.find(name); it != aliases.end())
        return it->second;
    return std::nullopt;
}

std::optional<QString> DecodeBytes(const QByteArray& bytes, CodePage page)
{
    // Every byte is a character in Latin-1, so this branch cannot fail and needs no converter.
    if (page == CodePage::Latin1)
        return QString::fromLatin1(bytes);
    const std::optional<QByteArray> utf8 = converter(page, true).Run(bytes);
    if (!utf8)
        return std::nullopt;
    return QString::fromUtf8(*utf8);
}

std::optional<QByteArray> EncodeText(const QString& text, CodePage page)
{
    // Latin-1 goes through iconv here as well, because toLatin1 has no way to report a character
    // that does not fit.
    return converter(page, false).Run(text.toUtf8());
}

// Meant for text that came from Latin-1 bytes: U+00E9 gives back E9, but a character above U+00FF
// has no byte to return to.
QByteArray Latin1BytesOf(const QString& readAsLatin1)
{
    return readAsLatin1.toLatin1();
}
