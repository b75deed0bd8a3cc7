/*
 * Supplies what the labelled fields share: layout, lock, save box, change tracking and focus
 * watching. A derived constructor creates its editor, hands it to SetEditor() and WatchFocus(),
 * and connects its change signal to NoteEdit(), which emits changed() unless a Quiet is alive.
 * Apart from that signal, IsChanged() compares the present text and save state with those stored
 * by Remember().
 */
#include "base/ui/components/labelled_field.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A padlock, shut or open, drawn so the lock needs no picture file.
QPixmap padlock(bool shut)
{
    const qreal scale = 2; // drawn at twice the size, for screens that scale
    QPixmap pixmap(QSize(16, 16) * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(shut ? QColor(70, 70, 70) : QColor(140, 140, 140), 1.8));
    p.setBrush(Qt::NoBrush);
    // The shackle: an arch over the body, lifted and open on the right when unlocked.
    const qreal lift = shut ? 0 : 2.5;
    QPainterPath shackle;
    shackle.moveTo(4.5, 8 - lift);
    shackle.lineTo(4.5, 5 - lift);
    // Half a circle from the left end (180 degrees) clockwise over the top, ending at x = 11.5
    // where the right leg begins.
    shackle.arcTo(QRectF(4.5, 1.5 - lift, 7, 7), 180, -180);
    shackle.lineTo(11.5, shut ? 8 : 5 - lift);
    p.drawPath(shackle);
    p.setPen(shut ? QColor(150, 100, 20) : QColor(130, 130, 130));
    p.setBrush(shut ? QColor(222, 170, 50) : QColor(205, 205, 205));
    // Drawn after the shackle, so the filled body covers the ends of a shut shackle's legs: they
    // reach y = 8, the body starts at 7.5.
    p.drawRoundedRect(QRectF(2.5, 7.5, 11, 7.5), 1.5, 1.5);
    return pixmap;
}

QString withoutMnemonic(QString caption)
{
    // A doubled "&" stands for a real one and is parked as \x01 while the single marks are
    // removed: "R&&B &title" becomes "R&B title".
    return caption.replace("&&", "\x01").remove('&').replace('\x01', '&');
}

} // namespace

TLabelledField::TLabelledField(const QString& caption, QWidget* parent)
    : QWidget(parent), m_caption(new QLabel(caption, this)), m_save(new QCheckBox(this)),
      m_lock(MakeLockBox("lock", caption, this)), m_row(new QHBoxLayout)
{
    m_caption->setObjectName("caption");
    m_save->setObjectName("save");
    m_save->setToolTip("Write this value");
    m_save->setAccessibleName("Save " + withoutMnemonic(caption));
    m_save->hide();
    connect(m_save, &QCheckBox::toggled, this, &TLabelledField::NoteEdit);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(m_caption);
    column->addLayout(m_row);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(4);
}

QAbstractButton* TLabelledField::MakeLockBox(const QString& objectName, const QString& fieldCaption,
                                             QWidget* parent)
{
    auto* lock = new QToolButton(parent);
    lock->setObjectName(objectName);
    lock->setCheckable(true);
    lock->setAutoRaise(true);
    QIcon icon;
    // The button picks the picture by its checked state, so no code has to swap icons on a toggle.
    icon.addPixmap(padlock(false), QIcon::Normal, QIcon::Off);
    icon.addPixmap(padlock(true), QIcon::Normal, QIcon::On);
    lock->setIcon(icon);
    lock->setIconSize(QSize(16, 16));
    lock->setToolTip("Lock: keep this value when the fields are cleared for the next file");
    lock->setAccessibleName("Lock " + withoutMnemonic(fieldCaption));
    return lock;
}

// Called once, from the derived constructor; widgets added to Row() afterwards stand to the right
// of the lock.
void TLabelledField::SetEditor(QWidget* editor)
{
    m_row->addWidget(m_save);
    m_row->addWidget(editor, 1);
    m_row->addWidget(m_lock);
    m_caption->setBuddy(editor);
    setFocusProxy(editor);
}

QString TLabelledField::Caption() const
{
    return m_caption->text();
}

void TLabelledField::SetCaption(const QString& caption)
{
    m_caption->setText(caption);
    m_lock->setAccessibleName("Lock " + withoutMnemonic(caption));
    m_save->setAccessibleName("Save " + withoutMnemonic(caption));
}

bool TLabelledField::IsLocked() const
{
    return m_lock->isChecked();
}

void TLabelledField::SetLocked(bool locked)
{
    // No Quiet is needed: the lock is not connected to NoteEdit(), as locking does not change the
    // value.
    m_lock->setChecked(locked);
}

bool TLabelledField::IsSaved() const
{
    return m_save->isChecked();
}

void TLabelledField::SetSaved(bool saved)
{
    Quiet quiet(this);
    m_save->setChecked(saved);
}

void TLabelledField::SetLockVisible(bool visible)
{
    m_lock->setVisible(visible);
}

bool TLabelledField::IsLockVisible() const
{
    // isHidden() answers for the box itself; isVisible() would also be false while the form around
    // it is not shown.
    return !m_lock->isHidden();
}

void TLabelledField::SetSaveBoxVisible(bool visible)
{
    m_save->setVisible(visible);
}

bool TLabelledField::IsSaveBoxVisible() const
{
    return !m_save->isHidden();
}

void TLabelledField::Clear()
{
    if (IsLocked())
        return;
    // Covers both steps below, since ClearValue() and the save box would each report an edit.
    Quiet quiet(this);
    ClearValue();
    m_save->setChecked(false);
}

void TLabelledField::Remember()
{
    m_rememberedText = Text();
    m_rememberedSaved = IsSaved();
}

bool TLabelledField::IsChanged() const
{
    // Until Remember() is first called this compares with an empty text and a clear save box, so a
    // field that always has text, such as a date, counts as changed.
    return Text() != m_rememberedText || IsSaved() != m_rememberedSaved;
}

void TLabelledField::NoteEdit()
{
    // A counter, not a flag, because setters nest: the combo box's SetItems() calls SetText(),
    // which takes it from 1 to 2 and back, and the outer setter stays quiet.
    if (m_quiet == 0)
        emit changed();
}

void TLabelledField::WatchFocus(QWidget* editor)
{
    editor->installEventFilter(this);
}

bool TLabelledField::eventFilter(QObject* watched, QEvent* event)
{
    // A popup of the editor's own or a switch to another window is not leaving the field.
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            emit left();
    }
    // The event is only observed; passing it on lets the editor handle its own loss of focus.
    return QWidget::eventFilter(watched, event);
}
