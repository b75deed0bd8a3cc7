/*
 * Wraps a QComboBox in one of two modes: free text with inline completion, or a fixed list whose
 * entry 0 is empty. Changes by the user reach the base class through NoteEdit(), while the setters
 * hold a Quiet so that the same signals go unreported. In list mode SetText(), SetItems(), Items()
 * and ClearValue() all count on entry 0 being the empty one.
 */
#include "base/ui/components/labelled_combo_box.h"

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>

TLabelledComboBox::TLabelledComboBox(const QString& caption, Kind kind, QWidget* parent)
    : TLabelledField(caption, parent), m_kind(kind), m_combo(new QComboBox(this))
{
    m_combo->setObjectName("combo");
    if (kind == Kind::Editable) {
        m_combo->setEditable(true);
        // The history grows through the forms' value lists, not by pressing Enter.
        m_combo->setInsertPolicy(QComboBox::NoInsert);
        // The completer belongs to the line edit, which exists only once setEditable() has run.
        m_combo->completer()->setCompletionMode(QCompleter::InlineCompletion);
        m_combo->completer()->setCaseSensitivity(Qt::CaseInsensitive);
        // The line edit keeps the typed letters and adds the rest of the entry; the entry's own
        // spelling is taken instead, so "queen" completes to the "Queen" of the history.
        connect(m_combo->completer(), qOverload<const QString&>(&QCompleter::highlighted), this,
                [this](const QString& entry) {
                    // With "qu" typed the cursor is at 2; the text becomes "Queen", and going back
                    // 5 - 2 = 3 places leaves "een" selected, so the next key typed replaces it.
                    QLineEdit* edit = m_combo->lineEdit();
                    const int typed = edit->cursorPosition();
                    if (!entry.startsWith(edit->text().left(typed), Qt::CaseInsensitive))
                        return;
                    edit->setText(entry);
                    edit->setCursorPosition(entry.size());
                    edit->cursorBackward(true, entry.size() - typed);
                });
        connect(m_combo, &QComboBox::editTextChanged, this, &TLabelledComboBox::NoteEdit);
    } else {
        m_combo->addItem(QString());
        connect(m_combo, &QComboBox::currentIndexChanged, this, &TLabelledComboBox::NoteEdit);
    }
    SetEditor(m_combo);
    WatchFocus(m_combo);
}

QString TLabelledComboBox::Text() const
{
    return m_combo->currentText();
}

void TLabelledComboBox::SetText(const QString& text)
{
    Quiet quiet(this);
    if (m_kind == Kind::Editable) {
        m_combo->setEditText(text);
        return;
    }
    const int index = m_combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // No match gives -1, which ends at the empty entry just as 0 does.
    m_combo->setCurrentIndex(index > 0 ? index : 0);
}

void TLabelledComboBox::SetItems(const QStringList& items)
{
    Quiet quiet(this);
    // Taken before clear(), which empties the text too; the entries added afterwards may select
    // one of their own, so the old text goes back last.
    const QString text = Text();
    m_combo->clear();
    if (m_kind == Kind::DropDownList)
        m_combo->addItem(QString());
    m_combo->addItems(items);
    SetText(text);
}

QStringList TLabelledComboBox::Items() const
{
    QStringList items;
    for (int i = m_kind == Kind::DropDownList ? 1 : 0; i < m_combo->count(); ++i)
        items.append(m_combo->itemText(i));
    return items;
}

void TLabelledComboBox::SetMaxLength(int length)
{
    // A drop-down list has no line edit. A shorter limit cuts the present text, hence the Quiet.
    if (QLineEdit* edit = m_combo->lineEdit()) {
        Quiet quiet(this);
        edit->setMaxLength(length);
    }
}

void TLabelledComboBox::ClearValue()
{
    if (m_kind == Kind::Editable)
        m_combo->setEditText(QString());
    else
        m_combo->setCurrentIndex(0);
}
