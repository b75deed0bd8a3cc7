#include "base/ui/components/labelled_mask_edit.h"

#include <QLineEdit>
#include <QLocale>

TLabelledMaskEdit::TLabelledMaskEdit(const QString& caption, QWidget* parent)
    : TLabelledField(caption, parent), m_edit(new QLineEdit(this))
{
    m_edit->setObjectName("edit");
    SetEditor(m_edit);
    WatchFocus(m_edit);
    connect(m_edit, &QLineEdit::textChanged, this, &TLabelledMaskEdit::NoteEdit);
}

QString TLabelledMaskEdit::Text() const
{
    // A masked line edit drops blank positions from text(); the shown text keeps every place,
    // so "095.50" and "95.50" stay apart.
    return m_edit->inputMask().isEmpty() ? m_edit->text() : m_edit->displayText();
}

void TLabelledMaskEdit::SetText(const QString& text)
{
    Quiet quiet(this);
    m_edit->setText(text);
}

void TLabelledMaskEdit::SetInputMask(const QString& mask)
{
    Quiet quiet(this);
    m_edit->setInputMask(mask);
}

QString TLabelledMaskEdit::InputMask() const
{
    return m_edit->inputMask();
}

void TLabelledMaskEdit::SetClearText(const QString& text)
{
    m_clearText = text;
}

QString TLabelledMaskEdit::DecimalMask(int wholeDigits, int decimals)
{
    QString separator = QLocale().decimalPoint();
    // Characters with a meaning in a mask are written escaped.
    static const QString kMaskCharacters = "AaNnXx90Dd#HhBb><!;[]{}\\";
    if (separator.size() == 1 && kMaskCharacters.contains(separator))
        separator.prepend('\\');
    return QString(wholeDigits, '9') + separator + QString(decimals, '9') + ";0";
}

void TLabelledMaskEdit::ClearValue()
{
    m_edit->setText(m_clearText);
}
