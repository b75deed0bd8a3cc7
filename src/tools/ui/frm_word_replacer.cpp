/*
 * Lets the user edit the text conversion settings: word replacement rules, the characters after
 * which words start, the capitalizer mode and an ordered list of actions. The constructor builds
 * the three tabs, fills their widgets from a TextTransformChoices and selects the requested tab.
 * From then on the widgets hold the state, and Choices converts them back into the same structure.
 * Nothing is stored here on OK, so the caller has to read Choices while the window still exists.
 * updateButtons must run whenever the tab or a selection changes, to keep the buttons in step.
 */
#include "tools/ui/frm_word_replacer.h"

#include "tools/ui/frm_edit_word_replace.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Indexed by capitalizer mode, in the same order as the radio buttons of makeCapitalizerPage.
const char* const kExamples[] = {"Example of text capitalization",
                                 "Example Of Text Capitalization",
                                 "example of text capitalization",
                                 "EXAMPLE OF TEXT CAPITALIZATION"};

// The item has no owner yet; the tree takes it over when the caller adds it.
QTreeWidgetItem* ruleItem(const QString& original, const QString& replacement)
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, original);
    item->setText(1, replacement);
    return item;
}

// Converts the action list back to its stored form, the reverse of the loop in the constructor.
// Each label becomes the digit of its position in TextTransformActionLabels, so the labels at
// positions 2 and 0, listed in that order, give "20". Order and repeats are kept, and a text that
// is not among the labels is left out.
QString actionDigits(const QListWidget& list)
{
    const QStringList labels = TextTransformActionLabels();
    QString digits;
    for (int i = 0; i < list.count(); ++i) {
        const int digit = int(labels.indexOf(list.item(i)->text()));
        if (digit >= 0)
            digits += QChar('0' + digit);
    }
    return digits;
}

} // namespace

TfrmWordReplacer::TfrmWordReplacer(const TextTransformChoices& choices, int page,
                                   QWidget* parent)
    : QDialog(parent), m_pages(new QTabWidget(this)), m_add(new QPushButton("&Add", this)),
      m_edit(new QPushButton("&Edit", this)), m_delete(new QPushButton("&Delete", this))
{
    setWindowTitle("Orvane - Word / Character Converter");
    setObjectName("frmWordReplacer");
    // Cancel gives no value at all, while OK on an empty field gives an empty string; callers test
    // for both.
    askCharacter = [this](const QString& prefill) -> std::optional<QString> {
        bool ok = false;
        const QString answer = QInputDialog::getText(this, "Orvane",
                                                     "Enter a char that should be converted.\n"
                                                     "Char: ",
                                                     QLineEdit::Normal, prefill, &ok);
        return ok ? std::optional<QString>(answer) : std::nullopt;
    };
    // Cancel gives no value, and OK gives the pair of original and replacement.
    editRule = [this](const QString& original, const QString& replacement)
        -> std::optional<std::pair<QString, QString>> {
        TfrmEditWordReplace editor(this);
        editor.SetRule(original, replacement);
        if (editor.exec() != QDialog::Accepted)
            return std::nullopt;
        return std::pair(editor.Original(), editor.Replacement());
    };
    showError = [this](const QString& message) { QMessageBox::critical(this, "Orvane", message); };

    auto* header = new QLabel("Word / Character Converter", this);
    QFont big = header->font();
    big.setBold(true);
    // A header font of 10 points becomes 14 points.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    header->setFont(big);

    // The tab positions are compared with WordPage and CapitalizerPage elsewhere, so the order
    // matters. These calls also create the widgets that the code below fills and must therefore
    // come first.
    m_pages->addTab(makeWordPage(), "Word Replacer");
    m_pages->addTab(makeCapitalizerPage(), "Capitalizer");
    m_pages->addTab(makeActionsPage(), "Replacer Actions");

    // A rule needs both halves, so the shorter list sets the count: three originals with two
    // replacements load two rules.
    const qsizetype rules = qMin(choices.rules.originals.size(),
                                 choices.rules.replacements.size());
    for (qsizetype i = 0; i < rules; ++i)
        m_words->addTopLevelItem(
            ruleItem(choices.rules.originals[i], choices.rules.replacements[i]));
    m_caseInsensitive->setChecked(choices.settings.caseInsensitive);
    // The first character is left out of the list because Choices puts a space there again. Word
    // starts of a space, "-" and "(" show just the last two.
    for (const QChar c : choices.settings.wordStarts.mid(1))
        m_characters->addTopLevelItem(new QTreeWidgetItem(QStringList{QString(c)}));
    // Digits outside 0 to 5 and other characters are skipped, which keeps the index within the
    // first six labels. The actions "2x0" load the labels at positions 2 and 0.
    const QStringList labels = TextTransformActionLabels();
    for (const QChar c : choices.settings.actions)
        if (c >= '0' && c <= '5')
            m_actions->addItem(labels[c.unicode() - '0']);
    // A mode out of range is moved to the nearest end, so 7 becomes 3 and -2 becomes 0. Checking a
    // button from code does not emit idClicked, so the example has to be set separately.
    const int mode = qBound(0, choices.capitalizerMode, 3);
    m_modes->button(mode)->setChecked(true);
    showExample(mode);

    m_add->setObjectName("btnAdd");
    m_edit->setObjectName("btnEdit");
    m_delete->setObjectName("btnDelete");
    connect(m_add, &QPushButton::clicked, this, &TfrmWordReplacer::Add);
    connect(m_edit, &QPushButton::clicked, this, &TfrmWordReplacer::Edit);
    connect(m_delete, &QPushButton::clicked, this, &TfrmWordReplacer::Delete);
    // Connected after the tabs are in place: adding the first tab already changes the current
    // index, and updateButtons would then reach for lists that do not exist yet.
    connect(m_pages, &QTabWidget::currentChanged, this, &TfrmWordReplacer::updateButtons);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_add);
    bottom->addWidget(m_edit);
    bottom->addWidget(m_delete);
    bottom->addStretch();
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(m_pages);
    layout->addLayout(bottom);
    resize(480, 400);

    // Selecting the tab that is already current emits no signal, so the buttons are brought up to
    // date explicitly.
    SetPage(page);
    updateButtons();
}

// Creates m_words and m_caseInsensitive, which the constructor fills afterwards. The double click
// signal carries the item and column, but Edit takes no arguments and works on the current item.
QWidget* TfrmWordReplacer::makeWordPage()
{
    auto* page = new QWidget(this);
    m_words = new QTreeWidget(page);
    m_words->setObjectName("lvWords");
    m_words->setHeaderLabels({"Original", "Replacement"});
    m_words->setRootIsDecorated(false);
    m_words->header()->setSectionResizeMode(QHeaderView::Stretch);
    connect(m_words, &QTreeWidget::itemSelectionChanged, this, &TfrmWordReplacer::updateButtons);
    connect(m_words, &QTreeWidget::itemDoubleClicked, this, &TfrmWordReplacer::Edit);
    m_caseInsensitive = new QCheckBox("Case Insensitive", page);
    m_caseInsensitive->setObjectName("cbCaseInsensitive");
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_words);
    layout->addWidget(m_caseInsensitive);
    return page;
}

QWidget* TfrmWordReplacer::makeCapitalizerPage()
{
    auto* page = new QWidget(this);
    m_characters = new QTreeWidget(page);
    m_characters->setObjectName("lvChars");
    m_characters->setHeaderLabels({"Convert The Character Following These To Upper Case"});
    m_characters->setRootIsDecorated(false);
    connect(m_characters, &QTreeWidget::itemSelectionChanged, this,
            &TfrmWordReplacer::updateButtons);
    connect(m_characters, &QTreeWidget::itemDoubleClicked, this, &TfrmWordReplacer::Edit);

    auto* group = new QGroupBox(" Capitalization Settings ", page);
    m_modes = new QButtonGroup(group);
    auto* groupLayout = new QVBoxLayout(group);
    const char* const names[] = {"Sentence Capitalization", "Word Capitalization", "Lowercase",
                                 "Uppercase"};
    // The id of each button is the capitalizer mode itself, which Choices reads back with
    // checkedId.
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(names[i], group);
        m_modes->addButton(radio, i);
        groupLayout->addWidget(radio);
    }
    m_example = new QLabel(group);
    m_example->setObjectName("lblExample");
    groupLayout->addWidget(m_example);
    // idClicked comes from user clicks and hands over the id, which serves directly as the mode.
    connect(m_modes, &QButtonGroup::idClicked, this, &TfrmWordReplacer::showExample);

    auto* layout = new QHBoxLayout(page);
    layout->addWidget(m_characters, 1);
    layout->addWidget(group);
    return page;
}

QWidget* TfrmWordReplacer::makeActionsPage()
{
    auto* page = new QWidget(this);
    m_actions = new QListWidget(page);
    m_actions->setObjectName("lbActions");
    m_actionChoice = new QComboBox(page);
    m_actionChoice->setObjectName("cbActions");
    m_actionChoice->addItems(TextTransformActionLabels());
    auto* addAction = new QPushButton("&Add", page);
    addAction->setObjectName("btnAddAction");
    m_deleteAction = new QPushButton("&Delete", page);
    m_deleteAction->setObjectName("btnDeleteAction");
    // No check for duplicates is made, so the same action can stand in the list several times.
    connect(addAction, &QPushButton::clicked, this,
            [this] { m_actions->addItem(m_actionChoice->currentText()); });
    // Deleting a list item also takes it out of its list, and deleting null does nothing when
    // there is no current item. The buttons are refreshed afterwards because the selection may
    // have gone with the item.
    connect(m_deleteAction, &QPushButton::clicked, this, [this] {
        delete m_actions->currentItem();
        updateButtons();
    });
    connect(m_actions, &QListWidget::itemSelectionChanged, this,
            &TfrmWordReplacer::updateButtons);

    auto* chooser = new QHBoxLayout;
    chooser->addWidget(m_actionChoice, 1);
    chooser->addWidget(addAction);
    chooser->addWidget(m_deleteAction);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_actions);
    layout->addLayout(chooser);
    return page;
}

// Numbers out of range go to the nearest tab: -1 selects the first and 5 the last.
void TfrmWordReplacer::SetPage(int page)
{
    m_pages->setCurrentIndex(qBound(0, page, 2));
}

void TfrmWordReplacer::showExample(int mode)
{
    m_example->setText(kExamples[qBound(0, mode, 3)]);
}

// The comparison is exact and respects case, whatever the Case Insensitive box says: "Foo" and
// "foo" are two different originals.
bool TfrmWordReplacer::hasOriginal(const QString& original) const
{
    for (int i = 0; i < m_words->topLevelItemCount(); ++i)
        if (m_words->topLevelItem(i)->text(0) == original)
            return true;
    return false;
}

// The list whose selection counts is the one on the visible tab. m_deleteAction sits on the
// actions tab and follows the action list alone, whichever tab is in front.
void TfrmWordReplacer::updateButtons()
{
    bool selected = false;
    switch (m_pages->currentIndex()) {
    case WordPage:
        selected = !m_words->selectedItems().isEmpty();
        break;
    case CapitalizerPage:
        selected = !m_characters->selectedItems().isEmpty();
        break;
    default:
        selected = !m_actions->selectedItems().isEmpty();
        break;
    }
    m_edit->setEnabled(selected);
    m_delete->setEnabled(selected);
    m_deleteAction->setEnabled(!m_actions->selectedItems().isEmpty());
}

// Only the first character of an answer is kept for the character list, so "abc" adds "a".
void TfrmWordReplacer::Add()
{
    if (m_pages->currentIndex() == CapitalizerPage) {
        const std::optional<QString> answer = askCharacter(QString());
        // An empty answer adds nothing: there is no character to start words after.
        if (answer && !answer->isEmpty())
            m_characters->addTopLevelItem(new QTreeWidgetItem(QStringList{answer->left(1)}));
        return;
    }
    // The editor opens with both fields blank. Cancel and a rule without an original end here
    // without a message, whereas an original that is already listed is refused with an error.
    const auto rule = editRule(QString(), QString());
    if (!rule || rule->first.isEmpty())
        return;
    if (hasOriginal(rule->first)) {
        showError("Duplicates are not allowed (" + rule->first + ")");
        return;
    }
    m_words->addTopLevelItem(ruleItem(rule->first, rule->second));
}

void TfrmWordReplacer::Edit()
{
    if (m_pages->currentIndex() == CapitalizerPage) {
        QTreeWidgetItem* item = m_characters->currentItem();
        if (!item)
            return;
        // The present character is offered as the prefill. Cancel and an empty answer both leave
        // the item as it is.
        const std::optional<QString> answer = askCharacter(item->text(0));
        if (answer && !answer->isEmpty())
            item->setText(0, answer->left(1));
        return;
    }
    QTreeWidgetItem* item = m_words->currentItem();
    if (!item)
        return;
    // The editor starts with the present rule. Both columns are written only after it was accepted
    // with an original, so giving up midway changes nothing; an empty replacement is taken over.
    const auto rule = editRule(item->text(0), item->text(1));
    if (!rule || rule->first.isEmpty())
        return;
    item->setText(0, rule->first);
    item->setText(1, rule->second);
}

// Deleting an item removes it from its widget, and a null current item is harmless to delete.
// updateButtons has to come after the deletion so that it sees the selection that remains.
void TfrmWordReplacer::Delete()
{
    switch (m_pages->currentIndex()) {
    case WordPage:
        delete m_words->currentItem();
        break;
    case CapitalizerPage:
        delete m_characters->currentItem();
        break;
    default:
        delete m_actions->currentItem();
        break;
    }
    updateButtons();
}

// Builds a fresh structure from the widgets and changes nothing in the window. Each rule adds one
// entry to both lists, so they stay equal in length and pair up by index.
TextTransformChoices TfrmWordReplacer::Choices() const
{
    TextTransformChoices choices;
    for (int i = 0; i < m_words->topLevelItemCount(); ++i) {
        choices.rules.originals.append(m_words->topLevelItem(i)->text(0));
        choices.rules.replacements.append(m_words->topLevelItem(i)->text(1));
    }
    choices.settings.caseInsensitive = m_caseInsensitive->isChecked();
    // The leading space stands in for the character the constructor skipped. With "-" and "(" in
    // the list the result is a space followed by "-(", which loads back into the same two rows.
    QString starts = " ";
    for (int i = 0; i < m_characters->topLevelItemCount(); ++i)
        starts += m_characters->topLevelItem(i)->text(0);
    choices.settings.wordStarts = starts;
    choices.settings.actions = actionDigits(*m_actions);
    // One of the four buttons is checked since the constructor, so this is a mode from 0 to 3.
    choices.capitalizerMode = m_modes->checkedId();
    return choices;
}
