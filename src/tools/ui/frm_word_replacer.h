#pragma once

#include "tools/text_transforms.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <utility>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;

// Everything the Word / Character Converter edits.
struct TextTransformChoices
{
    WordRules rules;
    TextTransformSettings settings;
    int capitalizerMode = 0; // the example's choice, shown again next time
};

// "Orvane - Word / Character Converter": the word rules, the characters that start a word and
// the action sequence, on three pages. The caller takes Choices() after OK.
class TfrmWordReplacer : public QDialog
{
    Q_OBJECT
public:
    enum Page { WordPage = 0, CapitalizerPage = 1, ActionsPage = 2 };

    TfrmWordReplacer(const TextTransformChoices& choices, int page, QWidget* parent = nullptr);

    TextTransformChoices Choices() const;

    // The bottom buttons, acting on the current page's list.
    void Add();
    void Edit();
    void Delete();
    void SetPage(int page);

    // How the dialog asks; tests replace them. An empty optional is Cancel.
    std::function<std::optional<QString>(const QString& prefill)> askCharacter;
    std::function<std::optional<std::pair<QString, QString>>(const QString& original,
                                                             const QString& replacement)>
        editRule;
    std::function<void(const QString& message)> showError;

private:
    QWidget* makeWordPage();
    QWidget* makeCapitalizerPage();
    QWidget* makeActionsPage();
    void updateButtons();
    void showExample(int mode);
    bool hasOriginal(const QString& original) const;

    QTabWidget* m_pages;
    QTreeWidget* m_words = nullptr;
    QCheckBox* m_caseInsensitive = nullptr;
    QTreeWidget* m_characters = nullptr;
    QButtonGroup* m_modes = nullptr;
    QLabel* m_example = nullptr;
    QListWidget* m_actions = nullptr;
    QComboBox* m_actionChoice = nullptr;
    QPushButton* m_deleteAction = nullptr;
    QPushButton* m_add;
    QPushButton* m_edit;
    QPushButton* m_delete;
};
