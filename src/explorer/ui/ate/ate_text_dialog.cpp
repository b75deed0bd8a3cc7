/*
 * Builds its inputs from a spec, so that one dialog serves several kinds of text. The language and
 * description inputs exist only if the spec asks for them, and their pointers stay null otherwise,
 * which Input checks before reading. The text input is made in either case, and can be typed or
 * loaded from a file.
 */
#include "explorer/ui/ate/ate_text_dialog.h"

#include "explorer/ate_checks.h"
#include "tags/tables/lan_object.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmATETextDialog::TfrmATETextDialog(const AteTextDialogSpec& spec, const AteTextInput& input,
                                     QWidget* parent)
    : QDialog(parent)
{
    setObjectName("frmATETextDialog");
    setWindowTitle(spec.caption);
    auto* heading = new QLabel(spec.heading, this);
    heading->setObjectName("lblHeading");
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    heading->setFont(bold);

    auto* form = new QFormLayout;
    if (spec.language) {
        m_language = new QComboBox(this);
        m_language->setObjectName("cbLanguage");
        for (const std::string& name : TLANObject().LanguageNames())
            m_language->addItem(QString::fromStdString(name));
        // No language given means English. findText returns -1 for a name that is not in the
        // table, and max turns that into the first entry.
        const int at = m_language->findText(input.language.isEmpty() ? "English" : input.language);
        m_language->setCurrentIndex(std::max(at, 0));
        form->addRow("&Language", m_language);
    }
    if (spec.description) {
        m_description = new QLineEdit(input.description, this);
        m_description->setObjectName("edtDescription");
        form->addRow("&Description", m_description);
    }
    m_text = new QPlainTextEdit(input.text, this);
    m_text->setObjectName("memText");
    m_text->setMinimumSize(420, 220);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The action role keeps a click on this button from accepting or rejecting the dialog.
    auto* import = buttons->addButton("&Import...", QDialogButtonBox::ActionRole);
    import->setObjectName("btnImport");
    connect(import, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, "Import Text", QString(),
                                                          "Text files (*.txt);;All files (*)");
        if (file.isEmpty())
            return;
        QString text;
        // A failed read is reported and leaves the text as it was.
        if (const Result read = atecheck::ReadTextFile(file, text); !read.ok()) {
            QMessageBox::information(this, "Orvane", AteDisplayText(read.text()));
            return;
        }
        // The imported text replaces what was there; it is not inserted at the cursor.
        m_text->setPlainText(text);
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addWidget(m_text, 1);
    layout->addWidget(buttons);
}

AteTextInput TfrmATETextDialog::Input() const
{
    // A language or description that was not asked for keeps the default of AteTextInput, so
    // callers should read only what their spec requested.
    AteTextInput out;
    if (m_language)
        out.language = m_language->currentText();
    if (m_description)
        out.description = m_description->text();
    out.text = m_text->toPlainText();
    return out;
}
