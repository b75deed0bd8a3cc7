/*
 * An edit field for an HTML colour, with a swatch that shows the colour and a button that opens
 * the colour dialog. The text of the line edit is the only state: Digits and Color are worked out
 * from it on each call. Typing passes through the validator, which rewrites it with Normalise,
 * while SetText can also show text that is not a colour. Each change of the text runs
 * showValidity, but changed() is emitted only for typing and for a choice in the dialog.
 */
#include "base/ui/components/html_color_edit.h"

#include <QColorDialog>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>
#include <QValidator>

namespace {

constexpr int kDigits = 6;

// Zero to six digits match, with or without "#", so an empty text counts as valid.
const QRegularExpression& colorPattern()
{
    static const QRegularExpression pattern("^#?[0-9A-Fa-f]{0,6}$");
    return pattern;
}

bool isHexDigit(QChar c)
{
    return (c >= '0' && c <= '9') || (c.toUpper() >= 'A' && c.toUpper() <= 'F');
}

// Rewrites what is typed into "#" and upper-case hexadecimal digits as the user types, and
// refuses a seventh digit.
class HtmlColorValidator : public QValidator
{
public:
    using QValidator::QValidator;

    // Other characters are dropped, not refused: "a-b" with the cursor at 2 becomes "#AB". One
    // digit stood before the cursor, so it moves to 1 + 1 = 2, behind the A.
    State validate(QString& input, int& pos) const override
    {
        int digitsBeforeCursor = 0;
        int digits = 0;
        for (int i = 0; i < input.size(); ++i) {
            if (isHexDigit(input[i])) {
                ++digits;
                if (i < pos)
                    ++digitsBeforeCursor;
            }
        }
        // Invalid makes the line edit reject the change, so the earlier text stays.
        if (digits > kDigits)
            return Invalid;
        const QString normal = THtmlColorEdit::Normalise(input);
        if (normal != input) {
            input = normal;
            pos = input.isEmpty() ? 0 : 1 + digitsBeforeCursor;
        }
        return Acceptable;
    }
};

} // namespace

THtmlColorEdit::THtmlColorEdit(QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_swatch(new QFrame(this)),
      m_choose(new QToolButton(this))
{
    m_edit->setObjectName("text");
    m_edit->setValidator(new HtmlColorValidator(m_edit));
    m_edit->setPlaceholderText("#RRGGBB");
    m_edit->setAccessibleName("HTML colour");
    m_swatch->setObjectName("swatch");
    m_swatch->setFrameShape(QFrame::Box);
    m_swatch->setFixedSize(24, 20);
    m_swatch->setAutoFillBackground(true);
    m_swatch->setCursor(Qt::PointingHandCursor);
    m_swatch->setToolTip("Click to choose the colour");
    m_swatch->installEventFilter(this);
    m_choose->setObjectName("choose");
    m_choose->setText("...");
    m_choose->setToolTip("Choose the colour");
    m_choose->setAccessibleName("Choose colour");

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(m_edit, 1);
    row->addWidget(m_swatch);
    row->addWidget(m_choose);
    // Giving focus to the whole widget puts the cursor in the text field.
    setFocusProxy(m_edit);

    // Connected before SetColor below, so that the first text already colours the swatch.
    connect(m_edit, &QLineEdit::textChanged, this, &THtmlColorEdit::showValidity);
    // textEdited is not emitted by setText, so setting a colour from code does not report a
    // change.
    connect(m_edit, &QLineEdit::textEdited, this, &THtmlColorEdit::changed);
    connect(m_choose, &QToolButton::clicked, this, &THtmlColorEdit::ChooseColor);
    SetColor(Qt::black);
}

// Text with more than six digits comes back untouched. Otherwise only the digits remain: "1f"
// gives "#1F", and text without any digit gives "#", except that empty stays empty.
QString THtmlColorEdit::Normalise(const QString& typed)
{
    QString digits;
    for (QChar c : typed) {
        if (isHexDigit(c))
            digits += c.toUpper();
    }
    if (digits.size() > kDigits)
        return typed;
    return typed.isEmpty() ? QString() : "#" + digits;
}

QString THtmlColorEdit::Text() const
{
    return m_edit->text();
}

void THtmlColorEdit::SetText(const QString& text)
{
    // A colour is shown in the form typing gives; anything else as it stands, marked invalid,
    // which the validator would otherwise rewrite.
    if (colorPattern().match(text).hasMatch()) {
        m_edit->setText(Normalise(text));
        return;
    }
    // The line edit does not own its validator; as a child object of m_edit it stays alive while
    // detached.
    const QValidator* validator = m_edit->validator();
    m_edit->setValidator(nullptr);
    m_edit->setText(text);
    m_edit->setValidator(validator);
}

bool THtmlColorEdit::IsValid() const
{
    return colorPattern().match(Text()).hasMatch();
}

// Short input is filled with zeros on the left: "#FF" gives "0000FF", and an empty text gives
// "000000". An empty result therefore means an invalid text.
QString THtmlColorEdit::Digits() const
{
    if (!IsValid())
        return {};
    QString digits = Text();
    digits.remove('#');
    return digits.rightJustified(kDigits, '0').toUpper();
}

QColor THtmlColorEdit::Color() const
{
    const QString digits = Digits();
    if (digits.isEmpty())
        return {};
    // For "FF8000" the shifts give red 255, green 128 and blue 0.
    const uint value = digits.toUInt(nullptr, 16);
    return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

// An invalid colour leaves the text alone, and alpha is dropped because HexRgb writes only six
// digits.
void THtmlColorEdit::SetColor(const QColor& color)
{
    if (color.isValid())
        m_edit->setText(color.name(QColor::HexRgb).toUpper());
}

void THtmlColorEdit::ChooseColor()
{
    QColorDialog dialog(Color().isValid() ? Color() : QColor(Qt::black), this);
    dialog.setObjectName("colorDialog");
    if (dialog.exec() != QDialog::Accepted)
        return;
    // SetColor causes no textEdited, so the change is reported here. Texts are compared, not
    // colours: going from "#FF" to "#0000FF" counts as a change.
    const QString before = Text();
    SetColor(dialog.selectedColor());
    if (Text() != before)
        emit changed();
}

bool THtmlColorEdit::eventFilter(QObject* watched, QEvent* event)
{
    // A QFrame has no clicked signal, so the release of the mouse button is caught here; returning
    // true ends its handling.
    if (watched == m_swatch && event->type() == QEvent::MouseButtonRelease && isEnabled()) {
        ChooseColor();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void THtmlColorEdit::showValidity()
{
    const bool valid = IsValid();
    m_edit->setProperty("invalid", !valid);
    // Starting from the widget's own palette removes the red again once the text is valid.
    QPalette text = palette();
    if (!valid)
        text.setColor(QPalette::Text, Qt::red);
    m_edit->setPalette(text);
    m_edit->setToolTip(valid ? QString()
                             : "Not a colour: type # and up to six hexadecimal digits (RRGGBB)");
    QPalette swatch = m_swatch->palette();
    swatch.setBrush(QPalette::Window,
                    valid ? QBrush(Color()) : QBrush(Qt::gray, Qt::DiagCrossPattern));
    m_swatch->setPalette(swatch);
}
