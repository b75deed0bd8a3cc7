/*
 * Copies three settings and the system locale's decimal separator into a fresh options value.
 */
#include "base/settings/mp3_options.h"

#include "base/settings/reg_object.h"

#include <QLocale>

TMP3Options ReadMP3Options(const TRegObject& settings)
{
    TMP3Options options;
    options.WriteVersion3 = settings.GetCompatibleMode();
    // Any number but 0 turns it on, negative ones included.
    options.OverrideReadOnly = settings.GetOverrideReadonly() != 0;
    options.ShowDecodeErrors = settings.GetShowDecodeErrors();
    options.DecimalSeparator = QLocale::system().decimalPoint().toStdString();
    return options;
}
