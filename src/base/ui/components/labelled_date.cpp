/*
 * Keeps a date in a QDateEdit and exchanges it as text in one fixed format, so the text that
 * change tracking compares does not depend on the system's locale.
 */
#include "base/ui/components/labelled_date.h"

#include <QDateEdit>

namespace {
const QString kFormat = "yyyy-MM-dd";
}

TLabelledDate::TLabelledDate(const QString& caption, QWidget* parent)
    : TLabelledField(caption, parent), m_edit(new QDateEdit(QDate::currentDate(), this))
{
    m_edit->setObjectName("date");
    m_edit->setDisplayFormat(kFormat);
    m_edit->setCalendarPopup(true);
    SetEditor(m_edit);
    SetSaveBoxVisible(true);
    WatchFocus(m_edit);
    connect(m_edit, &QDateEdit::dateChanged, this, &TLabelledDate::NoteEdit);
}

QDate TLabelledDate::Value() const
{
    return m_edit->date();
}

void TLabelledDate::SetValue(const QDate& date)
{
    // SetText() relies on this check: text that does not parse arrives here as an invalid date.
    if (!date.isValid())
        return;
    Quiet quiet(this);
    m_edit->setDate(date);
}

QString TLabelledDate::Text() const
{
    return Value().toString(kFormat);
}

void TLabelledDate::SetText(const QString& text)
{
    SetValue(QDate::fromString(text.trimmed(), kFormat));
}

void TLabelledDate::SetClearDate(const QDate& date)
{
    m_clearDate = date;
}

void TLabelledDate::ClearValue()
{
    // Today is looked up at each clearing, so a program left running past midnight puts in the new
    // day.
    m_edit->setDate(m_clearDate.isValid() ? m_clearDate : QDate::currentDate());
}
