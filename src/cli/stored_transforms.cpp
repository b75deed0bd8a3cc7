/*
 * Collects what a stored transform needs from two places: the action sequence from the settings
 * and the word rules from the catalogue.
 */
#include "stored_transforms.h"

#include "base/settings/reg_object.h"
#include "catalogue/catalogue_settings.h"
#include "catalogue/dm_orvane.h"
#include "tools/text_transform_settings.h"

#include <QFileInfo>

namespace cli {

bool LoadStoredTransforms(WordRules& rules, TextTransformSettings& settings, QString& error)
{
    const TRegObject store;
    // Filled before the catalogue is looked at, so the settings are there even when no catalogue
    // exists and rules gets nothing.
    settings = ReadTextTransformSettings(store);
    const QString catalogue = DefaultCatalogueFile(store);
    if (!QFileInfo(catalogue).isFile())
        return true;
    TdmOrvane dm;
    if (auto opened = dm.OpenFile(catalogue); !opened) {
        error = "Cannot read the word rules of the catalogue " + catalogue + ": " + opened.message;
        return false;
    }
    dm.ReadWordOriginals(rules.originals);
    dm.ReadWordReplacements(rules.replacements);
    return true;
}

} // namespace cli
