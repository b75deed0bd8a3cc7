#pragma once

#include <QDialog>

class QLineEdit;
class TPictureComboBox;

// "Orvane - Enter An Alias name (48 Chars)": the name of a new alias and its icon.
class TfrmAliasName : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAliasName(QWidget* parent = nullptr);

    void SetValues(const QString& name, int iconIndex);
    QString AliasName() const;
    int IconIndex() const;

    QLineEdit* edtAliasName = nullptr;
    TPictureComboBox* cmbIcon = nullptr;
};
