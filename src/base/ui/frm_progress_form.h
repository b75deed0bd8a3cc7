#pragma once

#include <QImage>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// The progress window of long operations: a command line, a message line, a bar and a picture
// that is either an animation or a still tile of the skin. It repaints itself at every change,
// because the operations it shows keep the event loop busy.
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
    void repaintNow();

    QLabel* m_command;
    QLabel* m_message;
    QProgressBar* m_bar;
    QLabel* m_picture;
    QPushButton* m_stop;
    bool m_cancelled = false;
    int m_animation = kNoAnimation;
    int m_frame = 0;
};
