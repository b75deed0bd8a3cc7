/*
 * Shows a frameless start-up window with a painted picture, a status line, a stage strip and a
 * file progress row that stays hidden until ShowFileProgress. SetStage picks the text and strip
 * width and stores the stage; Wait animates from that stored stage, so it comes after SetStage.
 * SetFileRange, SetFileText and StepFile drive the file row. A click on the stop picture goes
 * through eventFilter and btnStopClick to the handler, which can run inside SetFileText because
 * that method processes events.
 */
#include "app/ui/frm_splash.h"

#include "base/skin/splash_picture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>

namespace {

// Indexed by stage, so the number of texts must match the 0 to 4 clamp in SetStage.
const char* const kStageTexts[] = {"Status: Initializing application",
                                   "Status: Connecting to database", "Status: Reading skin",
                                   "Status: Reading registry", "Status: Reloading windows"};

QLabel* whiteBoldLabel(QWidget* parent, int x, int y, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet("color: white; font-weight: bold; background: transparent");
    label->move(x, y);
    label->resize(200, 16);
    return label;
}

QImage stopPicture()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(200, 40, 40));
    p.setPen(Qt::white);
    p.drawEllipse(1, 1, 14, 14);
    p.fillRect(5, 5, 6, 6, Qt::white);
    return image;
}

} // namespace

TfrmSplash::TfrmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_picture(PaintSplashPicture())
{
    setObjectName("frmSplash");
    setFixedSize(500, 375);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    // Children created later lie on top, so the full-size picture has to come first.
    Image1 = new QLabel(this);
    Image1->setGeometry(0, 0, 500, 375);
    Image1->setPixmap(QPixmap::fromImage(m_picture));
    Image2 = new QLabel(this);
    Image2->setGeometry(291, 251, 40, 40);
    Image2->setPixmap(QPixmap::fromImage(PaintStageIndicator()));
    // Unscaled and pinned to the left, the picture is cropped by its label: widening the label
    // uncovers more of it instead of stretching it.
    Image2->setScaledContents(false);
    Image2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblStatus = whiteBoldLabel(this, 8, 200, "Status:");
    lblStatus->resize(270, 16);
    lblFilePrg = whiteBoldLabel(this, 288, 200, "File XXX of XXX");
    lblFilePrg->hide();
    pbFile = new QProgressBar(this);
    pbFile->setGeometry(288, 216, 169, 16);
    pbFile->setRange(0, 100);
    pbFile->setTextVisible(false);
    pbFile->hide();
    btnStop = new QLabel(this);
    btnStop->setGeometry(464, 216, 16, 16);
    btnStop->setPixmap(QPixmap::fromImage(stopPicture()));
    btnStop->setCursor(Qt::PointingHandCursor);
    btnStop->setToolTip("Stop reloading windows");
    btnStop->installEventFilter(this);
    btnStop->hide();
}

void TfrmSplash::SetStage(int stage)
{
    stage = std::clamp(stage, 0, 4);
    m_stage = stage;
    Image2->resize(40 * stage + 40, 40);
    lblStatus->setText(kStageTexts[stage]);
    if (stage == 0)
        lblStatus->show();
    Image2->repaint();
    lblStatus->repaint();
}

void TfrmSplash::Wait(int ms)
{
    QElapsedTimer waited;
    waited.start();
    // Stage 0 grows from 40 to 80; stage 4 starts at the full 200 and stays there.
    const int from = 40 * m_stage + 40;
    const int to = std::min(from + 40, 200);
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        const qint64 elapsed = waited.elapsed();
        // At stage 0 with ms 2000, 500 ms give 40 + 40 * 500 / 2000 = 50. Capping the elapsed time
        // stops a late tick from overshooting, and max(ms, 1) avoids a division by zero.
        Image2->resize(from + int((to - from) * std::min<qint64>(elapsed, ms) / std::max(ms, 1)),
                       40);
        if (elapsed >= ms)
            loop.quit();
    });
    tick.start(25);
    // Painted before the first tick, whatever the length of the wait.
    QApplication::processEvents();
    if (ms > 0)
        loop.exec();
}

void TfrmSplash::ShowFileProgress()
{
    lblFilePrg->clear();
    lblFilePrg->show();
    pbFile->show();
    btnStop->show();
}

void TfrmSplash::SetFileRange(int count)
{
    // A negative count becomes 0. With the range 0 to 0 StepFile changes nothing, and Qt draws a
    // busy bar.
    pbFile->setRange(0, std::max(count, 0));
    pbFile->setValue(0);
}

void TfrmSplash::SetFileText(const QString& text)
{
    // Lets a click on the stop button through while windows are being restored.
    QApplication::processEvents();
    lblFilePrg->setText(text);
    lblFilePrg->repaint();
}

void TfrmSplash::StepFile()
{
    if (pbFile->value() < pbFile->maximum())
        pbFile->setValue(pbFile->value() + 1);
}

QString TfrmSplash::StatusText() const
{
    return lblStatus->text();
}

int TfrmSplash::StageIndicatorWidth() const
{
    return Image2->width();
}

int TfrmSplash::FileProgressMaximum() const
{
    return pbFile->maximum();
}

int TfrmSplash::FileProgressValue() const
{
    return pbFile->value();
}

QString TfrmSplash::FileText() const
{
    return lblFilePrg->text();
}

void TfrmSplash::btnStopClick()
{
    // Calling an empty std::function throws, so a click without a handler is dropped.
    if (m_onStop)
        m_onStop();
}

bool TfrmSplash::eventFilter(QObject* watched, QEvent* event)
{
    // QLabel has no click signal, so the left button's release is caught here.
    if (watched == btnStop && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        btnStopClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

int SplashWaitMilliseconds()
{
    bool ok = false;
    // ok is false when the variable is unset or not a number. 0 is accepted and makes Wait paint
    // without staying; -5 gives 2000.
    const int fromEnvironment = qEnvironmentVariableIntValue("ORVANE_SPLASH_MS", &ok);
    return ok && fromEnvironment >= 0 ? fromEnvironment : 2000;
}
