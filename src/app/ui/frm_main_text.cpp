// The services of the main window around texts: the user's word rules and capitalisation, their
// settings dialog, and the catalogue's value histories for the editors' completion lists.
#include "app/ui/frm_main.h"

#include "base/settings/reg_object.h"
#include "base/skin/skin_object.h"
#include "catalogue/dm_orvane.h"
#include "tools/text_transform_settings.h"
#include "tools/ui/frm_word_replacer.h"

#include <QPixmap>

QString TfrmMain::ApplyTextTransforms(const QString& text)
{
    TextTransformSettings settings = m_transformSettings;
    // The characters that start a word are read at every use, as the dialog may change them.
    settings.wordStarts = m_settings.GetCharReplace();
    return ::ApplyTextTransforms(text, WordRules{m_wordOriginals, m_wordReplacements}, settings);
}

void TfrmMain::ReloadTextTransformSettings()
{
    m_transformSettings = ReadTextTransformSettings(m_settings);
}

void TfrmMain::ShowTextTransformSettings(int page)
{
    m_wordReplacerPage = page;
    actWordReplacerExecute();
}

void TfrmMain::actWordReplacerExecute()
{
    TextTransformChoices choices;
    choices.rules = WordRules{m_wordOriginals, m_wordReplacements};
    choices.settings = ReadTextTransformSettings(m_settings);
    choices.capitalizerMode = m_settings.GetCapitalizerMode();
    TfrmWordReplacer dialog(choices, m_wordReplacerPage, this);
    if (skin)
        dialog.setWindowIcon(QPixmap::fromImage(skin->WindowIcon(TSkinObject::kIconTagEditor)));
    if (dialog.exec() == QDialog::Accepted) {
        const TextTransformChoices chosen = dialog.Choices();
        m_wordOriginals = chosen.rules.originals;
        m_wordReplacements = chosen.rules.replacements;
        StoreTextTransformSettings(m_settings, chosen.settings);
        m_settings.SetCapitalizerMode(chosen.capitalizerMode);
    }
    ReloadTextTransformSettings();
}

QStringList TfrmMain::ReadValueHistory(const QString& table)
{
    QStringList values;
    if (m_dataModule && m_dataModule->isOpen())
        m_dataModule->ReadValueHistory(values, table);
    return values;
}

void TfrmMain::AddValueHistory(const QString& table, const QString& text)
{
    if (m_dataModule && m_dataModule->isOpen() && !m_dataModule->isReadOnly())
        m_dataModule->AddValueHistory(table, text);
}
