#pragma once

#include <QDialog>

class QLineEdit;
class QSlider;

// "Popularity Information": an e-mail address and a rating from 0 ("Bad") to 7 ("Great").
class TfrmATERatingDialog : public QDialog
{
    Q_OBJECT
public:
    TfrmATERatingDialog(const QString& email, int rating, QWidget* parent = nullptr);

    QString Email() const;
    int Rating() const;

private:
    QLineEdit* m_email;
    QSlider* m_rating;
};
