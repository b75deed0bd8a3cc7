#pragma once

#include <QDialog>

class QLineEdit;

// "Orvane -  Word Properties": one word rule, original and replacement, at most 64 characters
// each. OK stays off while the original is empty: a rule must have a word to match.
class TfrmEditWordReplace : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmEditWordReplace(QWidget* parent = nullptr);

    void SetRule(const QString& original, const QString& replacement);
    QString Original() const;
    QString Replacement() const;

private:
    QLineEdit* m_original;
    QLineEdit* m_replacement;
};
