#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// The progress window of long operations: a command line, a message line, a bar and a picture
// that is either an animation or a still tile of the skin. The operations it shows keep the
// event loop busy, so it repaints itself on a change, though at most every kRepaintMs: a paint
// for each of thousands of quick files costs more than reading them.
class TfrmProgressForm : public QWidget
{
    Q_OBJECT
public:
    enum Animation { kNoAnimation = 0, kCopyFilesAnimation = 4 };

    explicit TfrmProgressForm(QWidget* parent = nullptr);

    void SetCommand(const QString& text, int animation);
    void SetMax(int maximum);
    void Step();
    void StepText(const QString& text);
    void ShowImage(const QImage& image);
    void Animate();
    void LowerCommand();

    // The user pressed Stop (or Escape): the running batch ends after its current file.
    bool IsCancelled() const { return m_cancelled; }

    QString CommandText() const;
    QString MessageText() const;
    bool IsBarVisible() const;
    int BarMaximum() const;
    int BarValue() const;
    int SelectedAnimation() const { return m_animation; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void drawAnimationFrame();
    void showSteps();
    void repaintNow();

    QLabel* m_command;
    QLabel* m_message;
    QProgressBar* m_bar;
    QLabel* m_picture;
    QPushButton* m_stop;
    static constexpr qint64 kRepaintMs = 30;
    QElapsedTimer m_sincePaint;
    QTimer m_showLater; // shows the last steps when no further step comes soon
    int m_value = 0;    // the steps so far; the bar shows them with the paints
    QString m_text;
    bool m_cancelled = false;
    int m_animation = kNoAnimation;
    int m_frame = 0;
};
