/*
 * Joins a QLineEdit to the base class's change tracking: textChanged also fires for changes made
 * in code, so the setters hold a Quiet.
 */
#include "base/ui/components/labelled_edit.h"

#include <QLineEdit>

TLabelledEdit::TLabelledEdit(const QString& caption, QWidget* parent)
    : TLabelledField(caption, parent), m_edit(new QLineEdit(this))
{
    m_edit->setObjectName("edit");
    SetEditor(m_edit);
    WatchFocus(m_edit);
    connect(m_edit, &QLineEdit::textChanged, this, &TLabelledEdit::NoteEdit);
}

QString TLabelledEdit::Text() const
{
    return m_edit->text();
}

void TLabelledEdit::SetText(const QString& text)
{
    Quiet quiet(this);
    m_edit->setText(text);
}

void TLabelledEdit::SetMaxLength(int length)
{
    // A limit below the present length cuts the text, which must not count as an edit.
    Quiet quiet(this);
    m_edit->setMaxLength(length);
}

void TLabelledEdit::ClearValue()
{
    m_edit->clear();
}
