#pragma once

#include "base/ui/components/labelled_field.h"

class QPlainTextEdit;

// A labelled text of several lines (a biography, credit lists), with the lock of the other
// fields.
class TAteMemoField : public TLabelledField
{
    Q_OBJECT
public:
    TAteMemoField(const QString& caption, int lines, QWidget* parent = nullptr);

    QString Text() const override;
    void SetText(const QString& text) override;
    QPlainTextEdit* Editor() const { return m_edit; }

protected:
    void ClearValue() override;

private:
    QPlainTextEdit* m_edit;
};
