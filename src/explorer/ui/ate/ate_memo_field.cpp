/*
 * Wraps a plain text editor as a labelled field and passes its changes on to NoteEdit.
 */
#include "explorer/ui/ate/ate_memo_field.h"

#include <QFontMetrics>
#include <QPlainTextEdit>

TAteMemoField::TAteMemoField(const QString& caption, int lines, QWidget* parent)
    : TLabelledField(caption, parent), m_edit(new QPlainTextEdit(this))
{
    m_edit->setObjectName("memo");
    m_edit->setTabChangesFocus(true);
    // Sized by the font: with a line spacing of 16, three lines give 16 * 3 + 12 = 60 pixels.
    m_edit->setFixedHeight(m_edit->fontMetrics().lineSpacing() * lines + 12);
    SetEditor(m_edit);
    WatchFocus(m_edit);
    connect(m_edit, &QPlainTextEdit::textChanged, this, &TAteMemoField::NoteEdit);
}

QString TAteMemoField::Text() const
{
    return m_edit->toPlainText();
}

void TAteMemoField::SetText(const QString& text)
{
    Quiet quiet(this);
    m_edit->setPlainText(text);
}

void TAteMemoField::ClearValue()
{
    m_edit->clear();
}
