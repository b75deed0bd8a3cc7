#pragma once

#include <QDialog>

class QComboBox;

// "Orvane - Add Field": the field to add as the next folder level.
class TfrmFOAddField : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmFOAddField(QWidget* parent = nullptr);
    QString Field() const;
    void SetField(const QString& field);

private:
    QComboBox* m_items;
};
