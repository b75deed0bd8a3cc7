/*
 * Copies the three text transform settings between the settings object and a plain value; reading
 * and storing must cover the same members, or a choice would be lost between them.
 */
#include "tools/text_transform_settings.h"

#include "base/settings/reg_object.h"

TextTransformSettings ReadTextTransformSettings(const TRegObject& settings)
{
    TextTransformSettings values;
    values.actions = settings.GetCapitalizerAction();
    values.caseInsensitive = settings.GetCaseInsensitiveWR();
    values.wordStarts = settings.GetCharReplace();
    return values;
}

void StoreTextTransformSettings(TRegObject& settings, const TextTransformSettings& values)
{
    settings.SetCapitalizerAction(values.actions);
    settings.SetCaseInsensitiveWR(values.caseInsensitive);
    settings.SetCharReplace(values.wordStarts);
}
