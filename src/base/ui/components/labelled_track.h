#pragma once

#include "base/ui/components/labelled_field.h"

class QAbstractButton;
class QSpinBox;

// A labelled track (or disc) position: the current number and the total, each with a lock of its
// own, and one save box for both (shown at first). A total of 0 means none. Clearing sets each
// unlocked number to 0 and clears the save box unless both numbers are locked.
class TLabelledTrack : public TLabelledField
{
    Q_OBJECT
public:
    explicit TLabelledTrack(const QString& caption, QWidget* parent = nullptr);

    int Current() const;
    void SetCurrent(int number);
    int Total() const;
    void SetTotal(int total);
    // The current number; the same as Current().
    int Value() const { return Current(); }
    void SetValue(int number) { SetCurrent(number); }

    // "5/12", "5" without a total, "" with neither; setting reads the same forms, a part that is
    // not a number as 0.
    QString Text() const override;
    void SetText(const QString& text) override;

    // Both numbers locked; setting locks or unlocks both.
    bool IsLocked() const override;
    void SetLocked(bool locked) override;
    bool IsCurrentLocked() const;
    void SetCurrentLocked(bool locked);
    bool IsTotalLocked() const;
    void SetTotalLocked(bool locked);
    void SetLockVisible(bool visible) override;

    void Clear() override;
    // The largest number either box takes (999 at first).
    void SetMaximum(int maximum);

    QSpinBox* CurrentEditor() const { return m_current; }
    QSpinBox* TotalEditor() const { return m_total; }

protected:
    void ClearValue() override;

private:
    QSpinBox* m_current;
    QSpinBox* m_total;
    QAbstractButton* m_totalLock;
};
