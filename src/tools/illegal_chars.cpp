#include "tools/illegal_chars.h"

#include "base/files/local_path.h"
#include "base/settings/reg_object.h"

IllegalCharOptions ReadIllegalCharOptions(const TRegObject& settings)
{
    IllegalCharOptions options;
    options.ignore = settings.GetRenameIgnoreIllegalChars();
    options.replacement = settings.GetIllegalCharReplace();
    return options;
}

const QString& IllegalChars()
{
    static const QString chars = QStringLiteral("\\/:*?\"<>|");
    return chars;
}

QString ReplaceIllegalChars(const QString& text, const IllegalCharOptions& options)
{
    // A replacement that is itself illegal (the settings dialog stores one after its warning)
    // would bring back what was taken out: the usual one stands in for it.
    const QChar replacement =
        IllegalChars().contains(options.replacement) || options.replacement.isNull()
            ? QChar('_')
            : options.replacement;
    QString result = text;
    for (QChar c : IllegalChars()) {
        if (options.ignore)
            result.remove(c);
        else
            result.replace(c, replacement);
    }
    return result;
}

bool IsSafeFolderLevel(const QString& name)
{
    if (name.isEmpty() || name == "." || name == ".." || name.contains('/') ||
        name.contains(QChar(0)))
        return false;
    return LocalPath(name).size() <= 255;
}
