/*
 * Builds a form for the fields of a commercial frame, including a small logo picture. It works on
 * its own copy of the row: the logo buttons change that copy at once, while the text, list and
 * date inputs keep their state in the widgets. Row() joins the two into a result, so the caller's
 * row is not touched by the dialog, and cancelling only means that the caller does not ask for
 * Row().
 */
#include "explorer/ui/ate/ate_commercial_dialog.h"

#include "explorer/ate_checks.h"
#include "explorer/ui/ate/ate_dialogs.h"
#include "explorer/ui/ate/ate_picture_dialog.h"
#include "tags/id3v2/frames/commercial_frame.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

using id3v2desc::FieldValue;

namespace {

constexpr int kLogoSize = 96;

QByteArray bytesOf(const ByteVector& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}

ByteVector vectorOf(const QByteArray& bytes)
{
    return ByteVector(bytes.begin(), bytes.end());
}

// Gets each name by setting the code on a scratch frame and asking for its text. The names are
// added in code order from 0 to 8, so a position in the list is the code itself, which the
// constructor and Row() rely on.
QStringList receivedAsNames()
{
    QStringList names;
    TCOMRFrame frame;
    for (int i = 0; i <= 8; ++i) {
        frame.SetReceivedAs(std::uint8_t(i));
        names.append(QString::fromStdString(frame.ReceivedAsName()));
    }
    return names;
}

} // namespace

TfrmATECommercialDialog::TfrmATECommercialDialog(const AteRow& row, QWidget* parent)
    : QDialog(parent), m_row(row)
{
    setObjectName("frmATECommercialDialog");
    setWindowTitle("Orvane - Commercial Information");
    const auto edit = [this](const QString& text, const char* name) {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(name);
        return e;
    };
    m_description = edit(row.Text("description"), "edtDescription");
    m_seller = edit(row.Text("seller"), "edtSeller");
    m_contact = edit(row.Text("contact_url"), "edtContact");
    m_price = edit(row.Text("price"), "edtPrice");
    m_receivedAs = new QComboBox(this);
    m_receivedAs->setObjectName("cbReceivedAs");
    m_receivedAs->addItems(receivedAsNames());
    // Codes above 8 have no list entry, so they select the last one: 200 shows entry 8, and Row()
    // then returns 8.
    m_receivedAs->setCurrentIndex(int(std::min<std::uint64_t>(row.Value("received_as").number, 8)));
    m_validUntil = new QDateEdit(this);
    m_validUntil->setObjectName("dtValidUntil");
    m_validUntil->setCalendarPopup(true);
    m_validUntil->setDisplayFormat("yyyy-MM-dd");
    const QDate valid = QDate::fromString(row.Text("valid_until"), "yyyyMMdd");
    // A date edit cannot be empty, so a missing or unreadable date starts at one year from today.
    // Row() writes whatever date is shown, even if the user never touched it.
    m_validUntil->setDate(valid.isValid() ? valid : QDate::currentDate().addYears(1));

    m_logo = new QLabel(this);
    m_logo->setObjectName("imgLogo");
    m_logo->setFixedSize(kLogoSize, kLogoSize);
    m_logo->setAlignment(Qt::AlignCenter);
    m_logo->setFrameShape(QFrame::StyledPanel);
    auto* add = new QPushButton("&Add...", this);
    add->setObjectName("btnLogoAdd");
    auto* save = new QPushButton("&Save...", this);
    save->setObjectName("btnLogoSave");
    auto* remove = new QPushButton("&Delete", this);
    remove->setObjectName("btnLogoDelete");
    connect(add, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, "Seller Logo", QString(),
                                                          TfrmATEPictureDialog::FileFilter());
        if (file.isEmpty())
            return;
        QByteArray bytes;
        QString mime;
        // A picture that cannot be read is reported and the row keeps its present logo and type.
        if (const Result read = atecheck::ReadPicture(file, bytes, mime); !read.ok()) {
            QMessageBox::information(this, "Orvane", AteDisplayText(read.text()));
            return;
        }
        // The bytes and their MIME type are replaced together, so that the type keeps describing
        // the logo held in the row.
        m_row.SetValue("logo", FieldValue::Bytes(vectorOf(bytes)));
        m_row.SetValue("mime", FieldValue::Text(mime.toStdString()));
        showLogo();
    });
    connect(save, &QPushButton::clicked, this, [this] {
        // Read from the row at the moment of the click, so a logo added in this session can be
        // saved too.
        const QByteArray logo = bytesOf(m_row.Value("logo").bytes);
        if (logo.isEmpty())
            return;
        const QString file = QFileDialog::getSaveFileName(this, "Save Seller Logo");
        QFile out(file);
        // A cancelled file dialog gives an empty name and skips both the write and the message.
        // Comparing the count written with the logo's size also catches a partial write.
        if (!file.isEmpty() && !(out.open(QIODevice::WriteOnly) && out.write(logo) == logo.size()))
            QMessageBox::information(this, "Orvane",
                                     "The logo could not be saved: " + out.errorString());
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        // Default values clear the logo and its type; showLogo() then finds no bytes and shows the
        // text.
        m_row.SetValue("logo", FieldValue());
        m_row.SetValue("mime", FieldValue());
        showLogo();
    });
    auto* logoButtons = new QVBoxLayout;
    logoButtons->addWidget(add);
    logoButtons->addWidget(save);
    logoButtons->addWidget(remove);
    logoButtons->addStretch();
    auto* logoRow = new QHBoxLayout;
    logoRow->addWidget(m_logo);
    logoRow->addLayout(logoButtons);
    logoRow->addStretch();

    auto* form = new QFormLayout;
    form->addRow("&Description", m_description);
    form->addRow("Seller &Name", m_seller);
    form->addRow("&Contact Web Page", m_contact);
    form->addRow("&Recieved As", m_receivedAs);
    form->addRow("&Price", m_price);
    form->addRow("&Valid Until", m_validUntil);
    form->addRow("Seller Logo", logoRow);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Called last in the constructor because it needs m_logo to exist; the logo handlers call it
    // again after each change.
    showLogo();
}

void TfrmATECommercialDialog::showLogo()
{
    QPixmap logo;
    logo.loadFromData(bytesOf(m_row.Value("logo").bytes));
    // The pixmap is null both for empty bytes and for data Qt cannot decode, so this one test
    // covers the two cases. Setting a text or a pixmap on a label replaces the other.
    if (logo.isNull())
        m_logo->setText("No Logo\nAttached");
    else
        m_logo->setPixmap(
            logo.scaled(kLogoSize, kLogoSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

AteRow TfrmATECommercialDialog::Row() const
{
    // Starting from m_row carries over the logo, its MIME type and any value the form has no input
    // for. Texts are trimmed on the way out, so " Shop " becomes "Shop".
    AteRow row = m_row;
    const auto text = [](const QString& t) { return FieldValue::Text(t.trimmed().toStdString()); };
    row.SetValue("description", text(m_description->text()));
    row.SetValue("seller", text(m_seller->text()));
    row.SetValue("contact_url", text(m_contact->text()));
    row.SetValue("price", text(m_price->text()));
    row.SetValue("received_as", FieldValue::Number(std::uint64_t(m_receivedAs->currentIndex())));
    row.SetValue("valid_until", text(m_validUntil->date().toString("yyyyMMdd")));
    return row;
}
