#pragma once

#include "base/ui/components/labelled_field.h"

class QLineEdit;

// A labelled one-line text field.
class TLabelledEdit : public TLabelledField
{
    Q_OBJECT
public:
    explicit TLabelledEdit(const QString& caption, QWidget* parent = nullptr);

    QString Text() const override;
    void SetText(const QString& text) override;
    // At most this many characters (ID3v1 fields: 30, their comment: 28).
    void SetMaxLength(int length);
    QLineEdit* Editor() const { return m_edit; }

protected:
    void ClearValue() override;

private:
    QLineEdit* m_edit;
};
