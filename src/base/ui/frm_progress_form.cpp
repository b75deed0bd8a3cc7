/*
 * Shows the state of a running batch in a fixed-size window and can paint it without waiting for
 * the event loop. SetCommand starts a phase with the bar hidden, SetMax brings the bar up at zero,
 * and Step or StepText count the files. Count and text are kept in m_value and m_text and reach
 * the widgets through showSteps. repaintNow limits the immediate paints by m_sincePaint, and the
 * m_showLater timer delivers steps that fell between two paints.
 */
#include "base/ui/frm_progress_form.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

namespace {

constexpr int kPictureSize = 60;
constexpr int kAnimationFrames = 12;

// One frame of the copying animation: a sheet flying from one folder to another.
QImage copyAnimationFrame(int frame)
{
    QImage image(kPictureSize, kPictureSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    auto folder = [&p](int x) {
        p.setBrush(QColor(230, 190, 80));
        p.setPen(QColor(150, 110, 30));
        p.drawRect(x, 36, 16, 12);
        p.drawRect(x, 33, 7, 3);
    };
    folder(2);
    folder(42);
    // t runs from 0 to 1 over the twelve frames and the sheet follows a parabola: frame 0 puts it
    // at x 8, y 28, frame 5 at x 24, y 8, frame 11 at x 44, y 28, and frame 12 starts again.
    const double t = double(frame % kAnimationFrames) / (kAnimationFrames - 1);
    const int x = int(8 + t * 36);
    const int y = int(28 - 20 * 4 * t * (1 - t));
    p.setBrush(Qt::white);
    p.setPen(QColor(60, 60, 60));
    p.drawRect(x - 4, y - 6, 9, 12);
    return image;
}

} // namespace

TfrmProgressForm::TfrmProgressForm(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      m_command(new QLabel(this)), m_message(new QLabel(this)), m_bar(new QProgressBar(this)),
      m_picture(new QLabel(this)), m_stop(new QPushButton("Stop", this))
{
    setObjectName("frmProgressForm");
    setWindowTitle("Orvane");
    // Batches let pending events run; only Stop may act meanwhile, so no other window can close
    // the list or start a second batch under the running one.
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(380, 124);
    m_picture->setGeometry(10, 20, kPictureSize, kPictureSize);
    m_command->setGeometry(80, 10, 290, 20);
    m_command->setStyleSheet("font-weight: bold");
    m_message->setGeometry(80, 34, 290, 20);
    m_bar->setGeometry(80, 64, 290, 18);
    m_bar->setTextVisible(false);
    m_bar->hide();
    m_stop->setGeometry(295, 92, 75, 24);
    m_stop->setToolTip("Stop after the current file");
    m_showLater.setSingleShot(true);
    connect(&m_showLater, &QTimer::timeout, this, [this] {
        showSteps();
        repaintNow();
    });
    connect(m_stop, &QPushButton::clicked, this, [this] {
        // Nothing in this class clears the flag, so it stays set through later SetCommand calls.
        m_cancelled = true;
        m_stop->setEnabled(false);
    });
}

void TfrmProgressForm::keyPressEvent(QKeyEvent* event)
{
    // Escape goes through the button, so it acts like a click and does nothing once Stop is
    // disabled.
    if (event->key() == Qt::Key_Escape)
        m_stop->click();
    else
        QWidget::keyPressEvent(event);
}

void TfrmProgressForm::SetCommand(const QString& text, int animation)
{
    m_bar->hide();
    m_command->setText(text);
    m_text.clear();
    m_message->clear();
    m_animation = animation;
    m_frame = 0;
    if (m_animation == kNoAnimation)
        m_picture->clear();
    else
        drawAnimationFrame();
    repaintNow();
}

void TfrmProgressForm::SetMax(int maximum)
{
    // A maximum of 0 gives the range 0 to 0, which Qt draws as a busy indicator, and Step then
    // leaves the count at 0; a negative maximum is treated the same way.
    m_bar->setRange(0, std::max(maximum, 0));
    m_value = 0;
    m_bar->setValue(0);
    m_bar->show();
    repaintNow();
}

void TfrmProgressForm::Step()
{
    if (m_value < m_bar->maximum())
        ++m_value;
    // The bar, the text and the animation are shown with the paints, not with each file: a
    // bar's every visible move and a label's every text would each cost a paint.
    const bool due = !m_sincePaint.isValid() || m_sincePaint.elapsed() >= kRepaintMs;
    if (!due) {
        // A running timer is not restarted: a steady stream of steps would otherwise keep pushing
        // its timeout back.
        if (!m_showLater.isActive())
            m_showLater.start(kRepaintMs);
        return;
    }
    if (m_animation != kNoAnimation)
        drawAnimationFrame();
    showSteps();
    repaintNow();
}

void TfrmProgressForm::StepText(const QString& text)
{
    m_text = text;
    Step();
}

void TfrmProgressForm::showSteps()
{
    if (m_message->text() != m_text)
        m_message->setText(m_text);
    m_bar->setValue(m_value);
}

void TfrmProgressForm::ShowImage(const QImage& image)
{
    // Without this the next due step or Animate would draw a frame over the still picture.
    m_animation = kNoAnimation;
    m_picture->setPixmap(QPixmap::fromImage(image));
    repaintNow();
}

void TfrmProgressForm::Animate()
{
    if (m_animation != kNoAnimation)
        drawAnimationFrame();
    repaintNow();
}

void TfrmProgressForm::LowerCommand()
{
    m_command->move(m_command->x(), 24);
    m_message->move(m_message->x(), 44);
    repaintNow();
}

QString TfrmProgressForm::CommandText() const
{
    return m_command->text();
}

QString TfrmProgressForm::MessageText() const
{
    return m_text;
}

bool TfrmProgressForm::IsBarVisible() const
{
    return !m_bar->isHidden();
}

int TfrmProgressForm::BarMaximum() const
{
    return m_bar->maximum();
}

int TfrmProgressForm::BarValue() const
{
    return m_value;
}

void TfrmProgressForm::drawAnimationFrame()
{
    m_picture->setPixmap(QPixmap::fromImage(copyAnimationFrame(m_frame++)));
}

void TfrmProgressForm::repaintNow()
{
    if (!isVisible())
        return;
    if (m_sincePaint.isValid() && m_sincePaint.elapsed() < kRepaintMs) {
        update(); // painted with the next events, or by the next change that is due
        return;
    }
    // This paints at once, even while the batch keeps the event loop busy. The clock starts after
    // the paint, so the time it took does not count towards the pause.
    repaint();
    m_sincePaint.start();
}
