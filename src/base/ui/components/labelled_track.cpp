/*
 * Extends the one-editor field to two spin boxes with a lock each, while one save box serves both.
 * The base class's own lock guards the current number and m_totalLock the total, so the lock
 * methods and Clear() are overridden to take both into account. Text() joins the two numbers into
 * the single string that change tracking compares.
 */
#include "base/ui/components/labelled_track.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

namespace {

QSpinBox* numberBox(const QString& name, const QString& tip, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(0, 999);
    box->setToolTip(tip);
    box->setAccessibleName(tip);
    return box;
}

} // namespace

TLabelledTrack::TLabelledTrack(const QString& caption, QWidget* parent)
    : TLabelledField(caption, parent), m_current(numberBox("current", "Current", this)),
      m_total(numberBox("total", "Total (0: none)", this)),
      m_totalLock(MakeLockBox("totalLock", caption + " total", this))
{
    auto* of = new QLabel("of", this);
    of->setObjectName("of");
    // Has to come before the additions below, which gives the order save box, current, its lock,
    // "of", total, its lock.
    SetEditor(m_current);
    Row()->addWidget(of);
    Row()->addWidget(m_total, 1);
    Row()->addWidget(m_totalLock);
    SetSaveBoxVisible(true);
    WatchFocus(m_current);
    // Both boxes are watched, so moving from one to the other also emits left().
    WatchFocus(m_total);
    connect(m_current, &QSpinBox::valueChanged, this, &TLabelledTrack::NoteEdit);
    connect(m_total, &QSpinBox::valueChanged, this, &TLabelledTrack::NoteEdit);
}

int TLabelledTrack::Current() const
{
    return m_current->value();
}

void TLabelledTrack::SetCurrent(int number)
{
    Quiet quiet(this);
    m_current->setValue(number);
}

int TLabelledTrack::Total() const
{
    return m_total->value();
}

void TLabelledTrack::SetTotal(int total)
{
    Quiet quiet(this);
    m_total->setValue(total);
}

QString TLabelledTrack::Text() const
{
    // A total alone still shows the current number: 0 and 12 give "0/12".
    if (Total() > 0)
        return QString("%1/%2").arg(Current()).arg(Total());
    return Current() > 0 ? QString::number(Current()) : QString();
}

void TLabelledTrack::SetText(const QString& text)
{
    const QString current = text.section('/', 0, 0).trimmed();
    // Everything after the first slash is the total, so "5/12/3" yields "12/3", which is not a
    // number and gives 0.
    const QString total = text.contains('/') ? text.section('/', 1).trimmed() : QString();
    // toInt() gives 0 on failure, and the spin box limits the rest: with the first maximum, "1200"
    // becomes 999.
    SetCurrent(current.toInt());
    SetTotal(total.toInt());
}

bool TLabelledTrack::IsLocked() const
{
    return IsCurrentLocked() && IsTotalLocked();
}

void TLabelledTrack::SetLocked(bool locked)
{
    SetCurrentLocked(locked);
    SetTotalLocked(locked);
}

bool TLabelledTrack::IsCurrentLocked() const
{
    return LockBox()->isChecked();
}

void TLabelledTrack::SetCurrentLocked(bool locked)
{
    LockBox()->setChecked(locked);
}

bool TLabelledTrack::IsTotalLocked() const
{
    return m_totalLock->isChecked();
}

void TLabelledTrack::SetTotalLocked(bool locked)
{
    m_totalLock->setChecked(locked);
}

void TLabelledTrack::SetLockVisible(bool visible)
{
    // The base class knows only the first lock; switching both together keeps its IsLockVisible()
    // true for the pair.
    TLabelledField::SetLockVisible(visible);
    m_totalLock->setVisible(visible);
}

void TLabelledTrack::Clear()
{
    // The base version clears all or nothing, so it is not called here. With only the current
    // number locked, 5/12 becomes 5 with no total, and the save box is cleared.
    Quiet quiet(this);
    if (!IsCurrentLocked())
        m_current->setValue(0);
    if (!IsTotalLocked())
        m_total->setValue(0);
    if (!IsLocked())
        SetSaved(false);
}

void TLabelledTrack::SetMaximum(int maximum)
{
    // Lowering the maximum pulls larger numbers down to it without reporting an edit.
    Quiet quiet(this);
    m_current->setMaximum(maximum);
    m_total->setMaximum(maximum);
}

void TLabelledTrack::ClearValue()
{
    m_current->setValue(0);
    m_total->setValue(0);
}
