#pragma once

#include "base/ui/components/labelled_field.h"

#include <QDate>

class QDateEdit;

// A labelled calendar date (an encoding date, a date of purchase) with a calendar to pick from.
// It carries a save box, shown at first: a date is written only when the user or the file says
// there is one.
class TLabelledDate : public TLabelledField
{
    Q_OBJECT
public:
    explicit TLabelledDate(const QString& caption, QWidget* parent = nullptr);

    QDate Value() const;
    // An invalid date leaves the field as it is.
    void SetValue(const QDate& date);
    // "yyyy-MM-dd"; setting a text in another form leaves the field as it is.
    QString Text() const override;
    void SetText(const QString& text) override;

    // The date Clear() puts in; unless set, the day of the clearing.
    void SetClearDate(const QDate& date);

    QDateEdit* Editor() const { return m_edit; }

protected:
    void ClearValue() override;

private:
    QDateEdit* m_edit;
    QDate m_clearDate;
};
