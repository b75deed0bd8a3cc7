/*
 * Carries file names between bytes and QString without loss. PathFromLocal walks the bytes with
 * validSequence, converting valid runs and putting an escape for each byte outside them; LocalPath
 * walks the text and undoes this with isEscape. Both directions rest on the same escape range, so
 * a change to one must be made to the other. HasForeignBytes and ShownPath look for the same lone
 * escapes.
 */
#include "base/files/local_path.h"

namespace {

// Added to the byte: 0xE9 becomes U+DCE9, and subtracting it gives 0xE9 back.
constexpr char16_t kEscapeBase = 0xDC00;

// Length of the valid UTF-8 sequence at i, or 0 when the bytes there are not one.
std::size_t validSequence(const std::string& s, std::size_t i)
{
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = at(i);
    if (c < 0x80)
        return 1;
    std::size_t length = 0;
    char32_t code = 0;
    if ((c & 0xE0) == 0xC0) {
        length = 2;
        code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3;
        code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4;
        code = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the name is not valid.
    if (i + length > s.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((at(i + k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (at(i + k) & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms (C0 AF gives 0x2F, below 0x80) and encoded surrogates, which would be
    // mixed up with the escapes.
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

bool isEscape(char16_t c)
{
    // Bytes below 0x80 are valid by themselves and need no escape.
    return c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF;
}

} // namespace

QString PathFromLocal(const std::string& bytes)
{
    // Runs of valid UTF-8 are converted whole; each byte outside them becomes its escape.
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    std::size_t runStart = 0;
    const auto flush = [&](std::size_t end) {
        if (end > runStart)
            out.append(QString::fromUtf8(bytes.data() + runStart,
                                         static_cast<qsizetype>(end - runStart)));
    };
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = validSequence(bytes, i);
        if (length > 0) {
            i += length;
            continue;
        }
        // For the bytes 'a', E9, 'b' this appends "a", then U+DCE9 follows; the run starts again
        // at 2 and the last flush adds "b".
        flush(i);
        out.append(QChar(char16_t(kEscapeBase + static_cast<unsigned char>(bytes[i]))));
        runStart = ++i;
    }
    // No escape was made, as each one moves runStart past 0.
    if (runStart == 0)
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    flush(bytes.size());
    return out;
}

QString PathFromLocal(const char* bytes)
{
    return PathFromLocal(std::string(bytes ? bytes : ""));
}

std::string LocalPath(const QString& path)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(path.size()));
    qsizetype runStart = 0;
    auto flush = [&](qsizetype end) {
        if (runStart == 0 && end == path.size())
            out = path.toStdString();
        else if (end > runStart)
            out += QStringView(path).mid(runStart, end - runStart).toUtf8().toStdString();
    };
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t c = path[i].unicode();
        // A lone low surrogate from PathFromLocal; a real pair has its high half before it.
        const bool paired = i > 0 && path[i - 1].isHighSurrogate();
        // U+1F480 is the pair D83D DC80: its low half lies in the escape range but belongs to the
        // character.
        if (isEscape(c) && !paired) {
            flush(i);
            out.push_back(static_cast<char>(c - kEscapeBase));
            runStart = i + 1;
        }
    }
    flush(path.size());
    return out;
}

bool HasForeignBytes(const QString& path)
{
    for (qsizetype i = 0; i < path.size(); ++i)
        if (isEscape(path[i].unicode()) && !(i > 0 && path[i - 1].isHighSurrogate()))
            return true;
    return false;
}

QString ShownPath(const QString& path)
{
    if (!HasForeignBytes(path))
        return path;
    QString shown = path;
    // One unit replaces one, so the length stays; the original byte cannot be got back from this
    // text.
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (isEscape(shown[i].unicode()) && !(i > 0 && shown[i - 1].isHighSurrogate()))
            shown[i] = QChar::ReplacementCharacter;
    return shown;
}
