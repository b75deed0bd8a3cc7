/*
 * Lets the user pick a picture file, previews it and stores its bytes for one catalogue folder.
 * ChooseFile decodes the file and keeps its name and image; only then is OK enabled. On OK the
 * file is read again from disk, shrunk or confirmed when it is over the size threshold, and
 * written through folderpictures::AttachPicture. The dialog accepts only after that write
 * succeeded, so an accepted result means the picture is stored.
 */
#include "catalogue/ui/frm_attach_picture.h"

#include "catalogue/folder_pictures.h"
#include "catalogue/ui/catalogue_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

const char kNoImage[] = "No image";
// The double semicolons separate the entries of a Qt file dialog filter.
const char kFilter[] = "All (*.jpg *.jpeg);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg)";
const char kTooBig[] = "The picture you are trying to attach is bigger\r\nthan 65536 bytes.\r\n\r\n"
                       "Attaching big pictures makes the database grow in size, \r\nand might "
                       "also affect the speed of the database operations.\r\n\r\nWould you like "
                       "to attach it anyway?";
const char kNoSource[] = "The picture source is either the same\r\nas before, or no picture is "
                         "selected.\r\n\r\nPlease select a picture source to attach.";

} // namespace

TfrmAttachPicture::TfrmAttachPicture(QSqlDatabase& db, int folderId, const QString& folderName,
                                     bool autoOptimize, const QString& tempFolder,
                                     CatalogueDialogs& dialogs, QWidget* parent)
    : QDialog(parent), m_db(db), m_folderId(folderId), m_tempFolder(tempFolder),
      m_dialogs(dialogs)
{
    setObjectName("frmAttachPicture");
    setWindowTitle("Orvane - Attach Database Picture");
    auto* heading = new QLabel("<b>Attach Database Picture</b>", this);
    imgPicture = new QLabel(kNoImage, this);
    imgPicture->setObjectName("imgPicture");
    imgPicture->setAlignment(Qt::AlignCenter);
    imgPicture->setFixedSize(220, 220);
    imgPicture->setFrameShape(QFrame::StyledPanel);
    edtDescription = new QLineEdit(folderName, this);
    edtDescription->setObjectName("edtDescription");
    auto* descriptionLabel = new QLabel("&Description", this);
    descriptionLabel->setBuddy(edtDescription);
    btnBrowse = new QPushButton("&Browse...", this);
    btnBrowse->setObjectName("btnBrowse");
    chkAutoOptimize = new QCheckBox("&Auto optimize image", this);
    chkAutoOptimize->setObjectName("chkAutoOptimize");
    chkAutoOptimize->setChecked(autoOptimize);
    btnOK = new QPushButton("OK", this);
    btnOK->setObjectName("btnOK");
    // ChooseFile enables the button once a file has been decoded.
    btnOK->setEnabled(false);
    btnOK->setDefault(true);
    auto* btnCancel = new QPushButton("Cancel", this);
    stbStatus = new QStatusBar(this);
    stbStatus->setObjectName("stbStatus");
    stbStatus->setSizeGripEnabled(false);

    auto* side = new QVBoxLayout;
    side->addWidget(descriptionLabel);
    side->addWidget(edtDescription);
    side->addWidget(btnBrowse);
    side->addWidget(chkAutoOptimize);
    side->addStretch();
    side->addWidget(btnOK);
    side->addWidget(btnCancel);
    auto* body = new QHBoxLayout;
    body->addWidget(imgPicture);
    body->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(body);
    layout->addWidget(stbStatus);

    connect(btnBrowse, &QPushButton::clicked, this, &TfrmAttachPicture::btnBrowseClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmAttachPicture::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Shows the stored picture but leaves m_file empty, so OK stays disabled until a new file is
// chosen. A folder without a picture is not an error: the method returns true and the "No image"
// text stays.
bool TfrmAttachPicture::LoadCurrent(QString& message)
{
    folderpictures::FolderPicture current;
    if (auto s = folderpictures::ReadFolderPicture(m_db, m_folderId, current); !s) {
        message = s.message;
        return false;
    }
    // This is what ReplaceMode reports; it stays false until this method has run.
    m_replace = current.exists;
    if (current.exists)
        showImage(QImage::fromData(current.picture, "JPEG"));
    return true;
}

bool TfrmAttachPicture::AutoOptimize() const
{
    return chkAutoOptimize->isChecked();
}

void TfrmAttachPicture::showImage(const QImage& image)
{
    // Stored bytes that do not decode as a JPEG arrive here as a null image and show the text
    // instead.
    if (image.isNull()) {
        imgPicture->setPixmap({});
        imgPicture->setText(kNoImage);
        return;
    }
    // The label has a fixed size of 220 by 220, so a 440 by 220 image is drawn at 220 by 110. Only
    // the preview is scaled; m_image keeps its full size.
    imgPicture->setPixmap(QPixmap::fromImage(
        image.scaled(imgPicture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TfrmAttachPicture::ChooseFile(const QString& fileName)
{
    // The earlier choice is dropped first, so an empty name or an unreadable file leaves nothing
    // that OK could attach.
    m_file.clear();
    m_image = QImage();
    btnOK->setEnabled(false);
    if (fileName.isEmpty())
        return;
    QImageReader reader(fileName);
    // Applies the orientation stored in the file's metadata, so the preview is upright and m_image
    // has the width and height of the turned picture.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        m_dialogs.Inform(this, QString("The file %1 holds no picture that can be read: %2")
                                   .arg(fileName, reader.errorString()));
        return;
    }
    // Name and image are set together, after decoding succeeded; btnOKClick relies on a non-empty
    // m_file meaning that m_image is valid.
    m_file = fileName;
    m_image = image;
    showImage(image);
    btnOK->setEnabled(true);
}

void TfrmAttachPicture::btnBrowseClick()
{
    ChooseFile(m_dialogs.OpenFile(this, "Select a JPG picture to attach", QString(), kFilter));
}

// Checks the input, prepares the bytes and stores them. The early exits leave the dialog open for
// another try, except a refused size question, which closes it.
void TfrmAttachPicture::btnOKClick()
{
    if (edtDescription->text().isEmpty()) {
        m_dialogs.Inform(this, "A description for the picture is required");
        edtDescription->setFocus();
        return;
    }
    if (m_file.isEmpty()) {
        m_dialogs.Inform(this, kNoSource);
        return;
    }
    // The bytes come from the file rather than from m_image, so a picture within the threshold is
    // stored without being encoded again.
    QFile file(m_file);
    if (!file.open(QIODevice::ReadOnly)) {
        m_dialogs.ShowError(this, QString("Cannot read %1: %2").arg(m_file, file.errorString()));
        return;
    }
    QByteArray bytes = file.readAll();
    file.close();
    // The comparison is strict: a file of exactly kSizeThreshold bytes is stored as it is, and one
    // byte more leads to optimising or to the question.
    if (bytes.size() > folderpictures::kSizeThreshold) {
        if (AutoOptimize()) {
            // Works from the decoded image, not from the file's bytes; the callback reports each
            // pass in the status bar.
            const folderpictures::Optimized optimized =
                folderpictures::OptimizePicture(m_image, [this](int pass) {
                    stbStatus->showMessage("Image optimize pass: " + QString::number(pass));
                    // Lets the status bar repaint during the loop while holding back clicks and
                    // keys, so that OK cannot be pressed again in the middle of it.
                    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                });
            // Nothing has been written to the catalogue yet, so the user can choose another file
            // or clear the optimise box and press OK again.
            if (!optimized.fits) {
                stbStatus->clearMessage();
                m_dialogs.Inform(this, QString("The picture does not fit in %1 bytes even at the "
                                               "lowest quality; it was not attached.")
                                           .arg(folderpictures::kSizeThreshold));
                return;
            }
            // tempFolder is joined without a separator and so must end with one. The catalogue
            // gets its bytes from memory, so the attach does not depend on this file.
            QFile optimizedFile(m_tempFolder + "dbpic.jpg");
            if (optimizedFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
                optimizedFile.write(optimized.jpeg);
            bytes = optimized.jpeg;
            // Reached only when optimising is off. Any answer but Yes cancels the whole dialog.
            stbStatus->showMessage("Optmize OK");
        } else if (m_dialogs.Ask(this, kTooBig, QMessageBox::Yes | QMessageBox::No) !=
                   QMessageBox::Yes) {
            reject();
            return;
        }
    }
    stbStatus->showMessage("Adding image to Database");
    // The width and height are those of the decoded m_image, whichever bytes are stored.
    const SqlStatus stored = folderpictures::AttachPicture(
        m_db, m_folderId, bytes, edtDescription->text(), m_image.width(), m_image.height());
    // The dialog stays open with the file and description kept, so OK can be pressed again.
    if (!stored) {
        stbStatus->clearMessage();
        m_dialogs.ShowError(this, stored.message);
        return;
    }
    accept();
}
