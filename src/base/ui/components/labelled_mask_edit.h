#pragma once

#include "base/ui/components/labelled_field.h"

class QLineEdit;

// A labelled text field with an input mask in Qt's syntax: "99-99;0" for a month and day,
// DecimalMask(3, 2) for a tempo. Its text is what it shows, position for position, literals
// included and empty positions read as the mask's blank character ("00-00" when empty).
class TLabelledMaskEdit : public TLabelledField
{
    Q_OBJECT
public:
    explicit TLabelledMaskEdit(const QString& caption, QWidget* parent = nullptr);

    QString Text() const override;
    void SetText(const QString& text) override;

    void SetInputMask(const QString& mask);
    QString InputMask() const;
    // The text Clear() puts in (empty at first: every position blank).
    void SetClearText(const QString& text);

    // A number of so many whole digits, the system's decimal separator and so many decimals,
    // with empty positions read as 0: DecimalMask(3, 2) shows "000.00" where the separator is
    // a point.
    static QString DecimalMask(int wholeDigits, int decimals);

    QLineEdit* Editor() const { return m_edit; }

protected:
    void ClearValue() override;

private:
    QLineEdit* m_edit;
    QString m_clearText;
};
