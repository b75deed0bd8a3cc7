/*
 * Holds a whole number in a QSpinBox, which brings values into its range, and converts it to and
 * from the text the base class compares.
 */
#include "base/ui/components/labelled_spin.h"

#include <QSpinBox>

TLabelledSpin::TLabelledSpin(const QString& caption, QWidget* parent)
    : TLabelledField(caption, parent), m_spin(new QSpinBox(this))
{
    m_spin->setObjectName("spin");
    m_spin->setRange(0, 9999);
    SetEditor(m_spin);
    WatchFocus(m_spin);
    connect(m_spin, &QSpinBox::valueChanged, this, &TLabelledSpin::NoteEdit);
}

int TLabelledSpin::Value() const
{
    return m_spin->value();
}

void TLabelledSpin::SetValue(int value)
{
    Quiet quiet(this);
    m_spin->setValue(value);
}

QString TLabelledSpin::Text() const
{
    return QString::number(Value());
}

void TLabelledSpin::SetText(const QString& text)
{
    bool ok = false;
    // Fails for empty text, for "12a" and for numbers too large for an int.
    const int value = text.trimmed().toInt(&ok);
    if (ok)
        SetValue(value);
    else {
        // ClearValue() does not silence itself; Clear() normally does that for it.
        Quiet quiet(this);
        ClearValue();
    }
}

void TLabelledSpin::SetRange(int minimum, int maximum)
{
    Quiet quiet(this);
    // A narrower range can move the present value, which is no edit by the user.
    m_spin->setRange(minimum, maximum);
}

void TLabelledSpin::SetClearValue(int value)
{
    m_clearValue = value;
}

void TLabelledSpin::ClearValue()
{
    // The minimum is read at clearing time, so it follows a later SetRange().
    m_spin->setValue(m_clearValue.value_or(m_spin->minimum()));
}
