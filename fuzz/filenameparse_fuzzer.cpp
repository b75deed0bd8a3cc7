// Matches any format against any name (the bytes up to the first NUL are the format, the rest
// the name, both UTF-8): every value taken must stand in the name, and a number marker's value
// must be digits.
#include "wizards/naming/filename_match.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = bytes.indexOf('\0');
    const QString format = QString::fromUtf8(split < 0 ? bytes : bytes.left(split));
    const QString name = split < 0 ? QString() : QString::fromUtf8(bytes.mid(split + 1));
    FilenameFields fields;
    if (!MatchTemplate(name, format, fields)) {
        if (fields != FilenameFields())
            std::abort();
        return 0;
    }
    for (int m = 0; m < FilenameFields::kCount; ++m) {
        const QString& value = fields.values[std::size_t(m)];
        if (!name.contains(value))
            std::abort();
        if (fields.set[std::size_t(m)] && IsNumberMarker(m))
            for (QChar c : value)
                if (c < '0' || c > '9')
                    std::abort();
    }
    (void)NameText(name, true);
    (void)NameText(name, false);
    return 0;
}
