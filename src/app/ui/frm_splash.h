#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;

// The splash window shown during start-up: a stage indicator with a status text, and while the
// main window reopens the windows of the previous run, a file progress with a stop button.
class TfrmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget* parent = nullptr);

    // Stage 0 to 4: indicator width 40 * stage + 40 and the stage's status text.
    void SetStage(int stage);
    // Keeps the program's events running for ms milliseconds, so that the splash is painted
    // at once and its indicator fills from the current stage towards the next one meanwhile.
    void Wait(int ms);
    void ShowFileProgress();
    void SetFileRange(int count);
    void SetFileText(const QString& text);
    void StepFile();
    // Called when the stop button is clicked.
    void SetStopHandler(std::function<void()> handler) { m_onStop = std::move(handler); }

    QImage Picture() const { return m_picture; }
    QString StatusText() const;
    int StageIndicatorWidth() const;
    int FileProgressMaximum() const;
    int FileProgressValue() const;
    QString FileText() const;

    void btnStopClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QImage m_picture;
    QLabel* Image1;
    QLabel* Image2;
    QLabel* lblStatus;
    QLabel* lblFilePrg;
    QProgressBar* pbFile;
    QLabel* btnStop;
    std::function<void()> m_onStop;
    int m_stage = 0;
};

// How long the splash stays before the catalogue is connected: 2000 ms, or $ORVANE_SPLASH_MS.
int SplashWaitMilliseconds();
