/*
 * Lets the user pick a picture file and describe it, working on a private copy of the input. A
 * chosen file goes through choose, which loads its bytes into m_input.current, and showPreview
 * then draws those bytes and decides whether OK is enabled. The description and type stay in their
 * widgets until Input gathers them.
 */
#include "explorer/ui/ate/ate_picture_dialog.h"

#include "tags/id3v2/frames/picture_frame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kPreviewSize = 200;

} // namespace

QString TfrmATEPictureDialog::FileFilter()
{
    return "All (*.png *.gif *.jpg *.jpeg *.bmp *.ico);;Portable Network Graphics (*.png);;"
           "GIF Image (*.gif);;JPEG Image File (*.jpg *.jpeg);;Bitmaps (*.bmp);;Icons (*.ico)";
}

TfrmATEPictureDialog::TfrmATEPictureDialog(const QString& caption, const AtePictureInput& input,
                                           QWidget* parent)
    : QDialog(parent), m_input(input)
{
    setObjectName("frmATEPictureDialog");
    setWindowTitle(caption);
    m_description = new QLineEdit(input.description, this);
    m_description->setObjectName("edtDescription");
    // A longer description passed in is cut to this length as well.
    m_description->setMaxLength(int(TAPICFrame::kMaxDescription));
    m_type = new QComboBox(this);
    m_type->setObjectName("cbPictureType");
    // Added in order from 0, so the index of an entry is its picture type; Input relies on this
    // when it returns currentIndex().
    for (int t = 0; t <= 20; ++t)
        m_type->addItem(QString::fromStdString(TAPICFrame::PictureTypeName(std::uint8_t(t))));
    // A type outside the list moves to the nearest end: 25 selects 20, -1 selects 0.
    m_type->setCurrentIndex(std::clamp(input.type, 0, 20));
    m_file = new QLineEdit(input.fileName, this);
    m_file->setObjectName("edtFilename");
    m_file->setReadOnly(true);
    auto* browse = new QToolButton(this);
    browse->setObjectName("btnBrowse");
    browse->setText("...");
    browse->setToolTip("Choose the picture file");
    connect(browse, &QToolButton::clicked, this, [this] {
        const QString file =
            QFileDialog::getOpenFileName(this, "Attach Picture", QString(), FileFilter());
        // Cancelling the file dialog gives an empty name, and the present picture then stays.
        if (!file.isEmpty())
            choose(file);
    });
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browse);
    m_preview = new QLabel(this);
    m_preview->setObjectName("imgPreview");
    m_preview->setFixedSize(kPreviewSize, kPreviewSize);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFrameShape(QFrame::StyledPanel);
    m_stretch = new QCheckBox("Stretch To Fit", this);
    m_stretch->setObjectName("chkStretch");
    connect(m_stretch, &QCheckBox::toggled, this, &TfrmATEPictureDialog::showPreview);

    auto* form = new QFormLayout;
    form->addRow("&Description", m_description);
    form->addRow("Picture &Type", m_type);
    form->addRow("&Filename", fileRow);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_preview, 0, Qt::AlignHCenter);
    layout->addWidget(m_stretch);
    layout->addWidget(buttons);
    // Comes after the buttons are made, because choose calls showPreview, which uses m_ok.
    if (!input.fileName.isEmpty())
        choose(input.fileName);
    // Needed for an input without a file name, whose bytes have not been drawn yet.
    showPreview();
}

void TfrmATEPictureDialog::choose(const QString& fileName)
{
    m_file->setText(fileName);
    QFile file(fileName);
    // The whole file is held in memory, so the size must be below 64 MiB (67,108,864 bytes).
    if (file.open(QIODevice::ReadOnly) && file.size() < 64 * 1024 * 1024)
        m_input.current = file.readAll();
    showPreview();
}

void TfrmATEPictureDialog::showPreview()
{
    QPixmap picture;
    // Bytes that cannot be decoded leave the pixmap null, just as empty ones do; the text below
    // tells the two apart.
    picture.loadFromData(m_input.current);
    if (picture.isNull()) {
        m_preview->setText(m_input.current.isEmpty() ? "No picture" : "Not a picture");
    } else {
        // Large pictures are scaled down in any case, small ones are scaled up only on request:
        // 800x400 becomes 200x100, while 120x80 keeps its size until the box is checked and then
        // becomes 200x133.
        const bool fits = picture.width() <= kPreviewSize && picture.height() <= kPreviewSize;
        m_preview->setPixmap(m_stretch->isChecked() || !fits
                                 ? picture.scaled(kPreviewSize, kPreviewSize, Qt::KeepAspectRatio,
                                                  Qt::SmoothTransformation)
                                 : picture);
    }
    // A file name or loaded bytes are enough here; decoding is not required.
    m_ok->setEnabled(!m_file->text().isEmpty() || !m_input.current.isEmpty());
}

AtePictureInput TfrmATEPictureDialog::Input() const
{
    // Starts from the copy so that the picture bytes go along with the edited values.
    AtePictureInput out = m_input;
    out.description = m_description->text();
    out.type = m_type->currentIndex();
    out.fileName = m_file->text();
    return out;
}
