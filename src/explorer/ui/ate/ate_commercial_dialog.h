#pragma once

#include "explorer/ate_values.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

// "Orvane - Commercial Information": the fields of a COMR frame and its seller logo.
class TfrmATECommercialDialog : public QDialog
{
    Q_OBJECT
public:
    TfrmATECommercialDialog(const AteRow& row, QWidget* parent = nullptr);

    // The row with the dialog's values.
    AteRow Row() const;

private:
    void showLogo();

    AteRow m_row;
    QLineEdit* m_description;
    QLineEdit* m_seller;
    QLineEdit* m_contact;
    QComboBox* m_receivedAs;
    QLineEdit* m_price;
    QDateEdit* m_validUntil;
    QLabel* m_logo;
};
