#pragma once

#include <QColor>
#include <QWidget>

class QFrame;
class QLineEdit;
class QToolButton;

// An HTML colour: a text field holding "#RRGGBB", a swatch showing the colour and a button that
// opens the colour dialog (a click on the swatch does the same). Typing keeps only hexadecimal
// digits, in upper case, at most six, behind the "#"; fewer digits are read with leading zeros
// ("#FF00" is #00FF00). Any other text (set in code, say from a template) is shown as invalid and
// gives no colour.
class THtmlColorEdit : public QWidget
{
    Q_OBJECT
public:
    explicit THtmlColorEdit(QWidget* parent = nullptr);

    QString Text() const;
    void SetText(const QString& text);

    // Whether the text is a colour: "#" (or nothing) followed by up to six hexadecimal digits.
    bool IsValid() const;
    // The colour of the text; an invalid colour for invalid text.
    QColor Color() const;
    // An invalid colour leaves the field as it is.
    void SetColor(const QColor& color);
    // The six digits RRGGBB without "#" (templates store them so), empty for invalid text.
    QString Digits() const;

    QLineEdit* Editor() const { return m_edit; }

    // Reads text typed into the field: "#" and the hexadecimal digits of the text, upper-cased;
    // the text itself when it holds more than six digits.
    static QString Normalise(const QString& typed);

public slots:
    // Opens the colour dialog at the present colour; on OK the field takes the colour chosen.
    void ChooseColor();

signals:
    // The user changed the colour, by typing or with the dialog; setters do not emit it.
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showValidity();

    QLineEdit* m_edit;
    QFrame* m_swatch;
    QToolButton* m_choose;
};
