/*
 * Edits one style-sheet class in a dialog and shows sample text in its style. SetSettings fills
 * the controls, Settings reads them back, and ShowPreview draws what Settings returns, so the
 * preview uses the same values a caller gets. The toggles and the colour redraw the preview at
 * once, while family, size and unit wait for the Preview button or another redraw. The constructor
 * connects these signals only after m_preview exists, because ShowPreview writes to it.
 */
#include "listmaking/ui/frm_css_create.h"

#include "base/ui/components/html_color_edit.h"

#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* toggle(const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setCheckable(true);
    return button;
}

} // namespace

TfrmCSSCreate::TfrmCSSCreate(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Orvane - Cascading Style Sheets Editor");
    auto* heading = new QLabel("Cascading Style Sheets Editor", this);
    QFont big = heading->font();
    big.setBold(true);
    // Scales the default size, so a 10-point font gives a 14-point heading.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    heading->setFont(big);

    m_family = new QComboBox(this);
    m_family->setObjectName("cmbFontFamily");
    m_family->setEditable(true);
    m_family->addItems({"Verdana, Geneva, Arial, Helvetica, sans-serif",
                        "Arial,Helvetica,sans-serif", "MS Sans Serif,Geneva,sans-serif",
                        "System,Chicago,sans-serif", "Times New Roman,Times,serif",
                        "Courier New,Courier,monospace"});
    // Only an editable combo box has a completer, so setEditable has to come first.
    m_family->completer()->setCompletionMode(QCompleter::InlineCompletion);
    // Adding items to an empty box selects the first one; clearing the text leaves no family
    // preset.
    m_family->setCurrentText(QString());
    m_size = new QLineEdit(this);
    m_size->setObjectName("edtFontSize");
    m_unit = new QComboBox(this);
    m_unit->setObjectName("cmbFontUnit");
    m_unit->addItems({"pt", "px"});
    m_color = new THtmlColorEdit(this);
    m_color->setObjectName("edtFontColor");
    m_color->SetText("#000000");
    m_name = new QLineEdit(this);
    m_name->setObjectName("edtClassName");
    m_bold = toggle("B", "btnBold", this);
    m_italic = toggle("I", "btnItalic", this);
    m_underline = toggle("U", "btnUnderline", this);
    // Each button's caption shows its own effect. The font is fetched anew for each button, so the
    // styles do not add up.
    QFont f = m_bold->font();
    f.setBold(true);
    m_bold->setFont(f);
    f = m_italic->font();
    f.setItalic(true);
    m_italic->setFont(f);
    f = m_underline->font();
    f.setUnderline(true);
    m_underline->setFont(f);

    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(m_size, 1);
    sizeRow->addWidget(m_unit);
    auto* styleRow = new QHBoxLayout;
    styleRow->addWidget(m_bold);
    styleRow->addWidget(m_italic);
    styleRow->addWidget(m_underline);
    styleRow->addStretch();
    auto* settings = new QGroupBox("Class Settings", this);
    auto* form = new QFormLayout(settings);
    form->addRow("Font family", m_family);
    form->addRow("Font size", sizeRow);
    form->addRow("Font color", m_color);
    form->addRow("Class name", m_name);
    form->addRow(QString(), styleRow);

    m_preview = new QTextBrowser(this);
    m_preview->setObjectName("WebBrowser");
    auto* previewBox = new QGroupBox("Preview", this);
    auto* previewLayout = new QVBoxLayout(previewBox);
    previewLayout->addWidget(m_preview);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // A button with ActionRole emits neither accepted nor rejected, so a preview leaves the dialog
    // open.
    auto* preview = buttons->addButton("&Preview", QDialogButtonBox::ActionRole);
    preview->setObjectName("btnPreview");
    connect(preview, &QPushButton::clicked, this, &TfrmCSSCreate::ShowPreview);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    for (QToolButton* b : {m_bold, m_italic, m_underline})
        connect(b, &QToolButton::toggled, this, &TfrmCSSCreate::ShowPreview);
    connect(m_color, &THtmlColorEdit::changed, this, &TfrmCSSCreate::ShowPreview);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(settings);
    layout->addWidget(previewBox, 1);
    layout->addWidget(buttons);
    resize(460, 460);
    // Draws the starting values, before any signal has come.
    ShowPreview();
}

void TfrmCSSCreate::SetSettings(const CssClassSettings& s, bool fixedName)
{
    m_family->setCurrentText(s.family);
    m_size->setText(s.size);
    m_unit->setCurrentIndex(m_unit->findText(s.unit));
    // The colour is kept as digits alone: the "#" is added here, and Settings reads the digits
    // back through Digits().
    m_color->SetText("#" + s.color);
    m_name->setText(s.name);
    m_name->setEnabled(!fixedName);
    m_bold->setChecked(s.bold);
    m_italic->setChecked(s.italic);
    m_underline->setChecked(s.underline);
    // A toggle redraws only when its state changes, so this call is what shows a new family, size
    // or unit. It comes last so that every control is already set.
    ShowPreview();
}

CssClassSettings TfrmCSSCreate::Settings() const
{
    CssClassSettings s;
    // A name of blanks counts as empty: "  " gives "Undefined", while " a " gives "a".
    s.name = m_name->text().trimmed().isEmpty() ? QString("Undefined") : m_name->text().trimmed();
    s.family = m_family->currentText().trimmed();
    s.size = m_size->text().trimmed();
    s.unit = m_unit->currentText();
    // A colour without digits falls back to black.
    s.color = m_color->Digits().isEmpty() ? QString("000000") : m_color->Digits();
    s.bold = m_bold->isChecked();
    s.italic = m_italic->isChecked();
    s.underline = m_underline->isChecked();
    return s;
}

void TfrmCSSCreate::ShowPreview()
{
    const CssClassSettings s = Settings();
    QString style;
    // Escaping turns a "<" in a property line into "&lt;", so it cannot end the style element
    // early.
    for (const QString& line : CssPropertyLines(s))
        style += line.toHtmlEscaped() + " ";
    // The selector is fixed, so the sample lines take the style whatever class name was typed.
    m_preview->setHtml("<html><head><style>.preview { " + style + "}</style></head><body>"
                       "<p class=\"preview\">The quick brown fox jumps over the lazy dog</p>"
                       "<p class=\"preview\">1234567890</p></body></html>");
}
