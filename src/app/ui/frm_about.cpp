/*
 * Builds a modal-ready box from top to bottom: an optional picture, a rich text with the version
 * and a help link, and an OK button that accepts the dialog.
 */
#include "app/ui/frm_about.h"

#include "app/services/product_links.h"

#include <QDialogButtonBox>
#include <QImageReader>
#include <QLabel>
#include <QVBoxLayout>

TfrmAbout::TfrmAbout(const QString& aboutPicture, QWidget* parent) : QDialog(parent)
{
    setObjectName("frmAbout");
    setWindowTitle("About Orvane");
    auto* layout = new QVBoxLayout(this);
    // The format is named because the suffix of the picture file, .lut, does not tell it.
    QImageReader reader(aboutPicture, "BMP");
    const QImage picture = reader.read();
    if (!picture.isNull()) {
        auto* image = new QLabel(this);
        image->setPixmap(QPixmap::fromImage(picture));
        layout->addWidget(image);
    }
    auto* text = new QLabel(this);
    text->setTextFormat(Qt::RichText);
    text->setOpenExternalLinks(true);
    // The three values go in with one arg() call, so a percent sequence inside the address is not
    // taken for another marker.
    text->setText(QString("<h3>Orvane v1.7 beta 2</h3>"
                          "<p>A music manager for MP3 files: tags, names, catalogue and lists."
                          "</p><p>Version %1, built with Qt %2.</p>"
                          "<p><a href=\"%3\">Help pages</a></p>")
                      .arg(ORVANE_VERSION, QT_VERSION_STR, ShippedHelpUrl().toString()));
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
