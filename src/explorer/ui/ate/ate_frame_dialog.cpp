/*
 * Builds an edit form at run time from a frame kind's field descriptions, with one input per field
 * chosen by the field's type. Most inputs also register a reader, a small function that later
 * copies the widget's state into the value at the same index. Binary fields have no reader:
 * loading a file changes the dialog's own copy of the row directly. Row() copies that row and runs
 * the readers over the copy, so both routes meet there.
 */
#include "explorer/ui/ate/ate_frame_dialog.h"

#include "tags/id3v2/frames/commercial_frame.h"
#include "tags/id3v2/frames/picture_frame.h"
#include "tags/tables/lan_object.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

using id3v2desc::FieldType;
using id3v2desc::FieldValue;

namespace {

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

QString bytesText(std::size_t size)
{
    return size == 0 ? QString("(none)") : QString("%1 bytes").arg(size);
}

// Expects PictureType or ReceivedAs; any type other than PictureType gets the received-as names.
// Names are added in code order from 0, so the list index can be stored as the field's number.
QStringList namesOf(FieldType type)
{
    QStringList names;
    if (type == FieldType::PictureType) {
        for (int t = 0; t <= 20; ++t)
            names.append(q(TAPICFrame::PictureTypeName(std::uint8_t(t))));
    } else {
        TCOMRFrame frame;
        for (int t = 0; t <= 8; ++t) {
            frame.SetReceivedAs(std::uint8_t(t));
            names.append(q(frame.ReceivedAsName()));
        }
    }
    return names;
}

} // namespace

TfrmATEFrameDialog::TfrmATEFrameDialog(const AteRow& row, QWidget* parent)
    : QDialog(parent), m_row(row)
{
    setObjectName("frmATEFrameDialog");
    const auto& kind = row.Kind();
    setWindowTitle(QString("Orvane - %1 (%2)").arg(q(kind.name), q(row.id)));
    // Makes sure that there is a value for each described field, as the loop and the readers index
    // values by field position. A row with fewer values gets default ones. The resize must come
    // before the loop, which holds references into this vector.
    m_row.values.resize(kind.fields.size());
    auto* form = new QFormLayout;
    for (std::size_t i = 0; i < kind.fields.size(); ++i) {
        const auto& spec = kind.fields[i];
        const FieldValue& value = m_row.values[i];
        const QString name = "field_" + q(spec.key);
        QWidget* input = nullptr;
        switch (spec.type) {
        case FieldType::Text: {
            auto* text = new QPlainTextEdit(q(value.text), this);
            text->setMinimumHeight(80);
            input = text;
            // Captures the widget pointer and the index, not the references of this loop pass,
            // which are gone when the reader runs. The widget is a child of the dialog and so
            // lives as long as the reader can be called.
            m_readers.push_back([text, i](AteRow& r) {
                r.values[i] = FieldValue::Text(text->toPlainText().toStdString());
            });
            break;
        }
        case FieldType::Language: {
            auto* combo = new QComboBox(this);
            const TLANObject languages;
            for (std::size_t l = 0; l < languages.Codes().size(); ++l)
                combo->addItem(q(languages.LanguageNames()[l]), q(languages.Codes()[l]));
            // The code is lowered for the lookup, so a stored "ENG" finds the entry "eng".
            int at = combo->findData(q(value.text).toLower());
            if (at < 0 && !value.text.empty()) {
                // A code the table lacks stays as it is unless another is chosen.
                combo->insertItem(0, q(value.text), q(value.text));
                at = 0;
            }
            // Only an empty code can still be unmatched here, and it starts at English.
            combo->setCurrentIndex(at < 0 ? combo->findData("eng") : at);
            input = combo;
            m_readers.push_back([combo, i](AteRow& r) {
                r.values[i] = FieldValue::Text(combo->currentData().toString().toStdString());
            });
            break;
        }
        case FieldType::Byte:
        case FieldType::Counter: {
            auto* edit = new QLineEdit(QString::number(value.number), this);
            // Three digits still allow 999, so the reader caps a byte at 255. Nineteen digits
            // always fit in an unsigned 64-bit number, so a counter typed in cannot overflow the
            // conversion. An emptied input reads as 0.
            const QString limit = spec.type == FieldType::Byte ? "\\d{1,3}" : "\\d{1,19}";
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(limit), edit));
            input = edit;
            const bool isByte = spec.type == FieldType::Byte;
            m_readers.push_back([edit, i, isByte](AteRow& r) {
                const std::uint64_t n = edit->text().toULongLong();
                r.values[i] = FieldValue::Number(isByte ? std::min<std::uint64_t>(n, 255) : n);
            });
            break;
        }
        case FieldType::PictureType:
        case FieldType::ReceivedAs: {
            auto* combo = new QComboBox(this);
            combo->addItems(namesOf(spec.type));
            // A stored code past the end of the list selects the last entry, and Row() then
            // returns that entry's index instead of the stored code.
            combo->setCurrentIndex(int(std::min<std::uint64_t>(value.number, combo->count() - 1)));
            input = combo;
            m_readers.push_back([combo, i](AteRow& r) {
                r.values[i] = FieldValue::Number(std::uint64_t(combo->currentIndex()));
            });
            break;
        }
        case FieldType::Binary: {
            auto* box = new QWidget(this);
            auto* layout = new QHBoxLayout(box);
            layout->setContentsMargins(0, 0, 0, 0);
            auto* size = new QLabel(bytesText(value.bytes.size()), box);
            auto* load = new QPushButton("&Load...", box);
            auto* save = new QPushButton("&Save...", box);
            layout->addWidget(size, 1);
            layout->addWidget(load);
            layout->addWidget(save);
            // The new bytes go straight into m_row, and the label is updated from there. A
            // cancelled choice or a file that cannot be opened leaves the old bytes in place.
            connect(load, &QPushButton::clicked, this, [this, size, i] {
                QFile file(QFileDialog::getOpenFileName(this, "Load Data"));
                if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
                    return;
                const QByteArray bytes = file.readAll();
                m_row.values[i] = FieldValue::Bytes(ByteVector(bytes.begin(), bytes.end()));
                size->setText(bytesText(m_row.values[i].bytes.size()));
            });
            connect(save, &QPushButton::clicked, this, [this, i] {
                QFile file(QFileDialog::getSaveFileName(this, "Save Data"));
                // Looked up when clicked, so data loaded a moment ago is what gets saved.
                const auto& bytes = m_row.values[i].bytes;
                if (file.fileName().isEmpty())
                    return;
                // The order matters: the write is tried only once the file is open, and a count
                // below the full size is reported as a failure as well.
                if (!file.open(QIODevice::WriteOnly) ||
                    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) !=
                        qint64(bytes.size()))
                    QMessageBox::information(this, "Orvane",
                                             "The data could not be saved: " + file.errorString());
            });
            input = box;
            break;
        }
        // Every type without a case of its own is edited as a single line of text.
        default: {
            auto* edit = new QLineEdit(q(value.text), this);
            input = edit;
            m_readers.push_back([edit, i](AteRow& r) {
                r.values[i] = FieldValue::Text(edit->text().toStdString());
            });
            break;
        }
        }
        // Named after the field's key, so an input can be found by name whatever its widget type.
        input->setObjectName(name);
        form->addRow(q(spec.label), input);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

AteRow TfrmATEFrameDialog::Row() const
{
    // The copy brings along the row's identity and the binary fields, which no reader fills. Since
    // the readers write only to this copy, the method can be called repeatedly and m_row stays as
    // it was.
    AteRow row = m_row;
    for (const auto& read : m_readers)
        read(row);
    return row;
}
