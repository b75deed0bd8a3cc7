#pragma once

#include "base/ui/components/labelled_field.h"

#include <optional>

class QSpinBox;

// A labelled whole number within a range: 0 to 9999 (a year) unless set otherwise.
class TLabelledSpin : public TLabelledField
{
    Q_OBJECT
public:
    explicit TLabelledSpin(const QString& caption, QWidget* parent = nullptr);

    int Value() const;
    // Values outside the range are brought into it.
    void SetValue(int value);
    // The number in decimal; setting a text that is not a whole number puts in the clear value.
    QString Text() const override;
    void SetText(const QString& text) override;

    void SetRange(int minimum, int maximum);
    // The value Clear() puts in (the minimum unless set: years use 2001).
    void SetClearValue(int value);

    QSpinBox* Editor() const { return m_spin; }

protected:
    void ClearValue() override;

private:
    QSpinBox* m_spin;
    std::optional<int> m_clearValue;
};
