#pragma once

#include "base/batch/batch_progress.h"
#include "base/journal/journal_recorder.h"
#include "base/ui/main_services.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

// The progress window of one batch, as the batch operations see it: created for the scope
// unless an outer user has one (which is then shared and left alone), with the busy cursor and
// the list's painting suspended when a list is given; everything is restored on every exit,
// also when an error ends the batch.
class BatchProgressWindow : public BatchProgress
{
public:
    BatchProgressWindow(MainServices& services, QWidget* list = nullptr,
                        const QString& command = QString(), int animation = 0, int maximum = 0)
        : m_services(services), m_list(list), m_created(!services.ProgressExists()),
          m_painting(list && list->updatesEnabled()), m_batch(command)
    {
        if (m_created)
            m_services.actCreateProgress();
        if (!command.isEmpty())
            m_services.SetProgressCommand(command, animation);
        if (maximum > 0)
            m_services.SetProgressMax(maximum);
        if (m_list) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            m_list->setUpdatesEnabled(false);
        }
    }
    ~BatchProgressWindow() override
    {
        if (m_list) {
            m_list->setUpdatesEnabled(m_painting);
            QApplication::restoreOverrideCursor();
        }
        if (m_created)
            m_services.actDeleteProgress();
    }
    BatchProgressWindow(const BatchProgressWindow&) = delete;
    BatchProgressWindow& operator=(const BatchProgressWindow&) = delete;

    bool Created() const { return m_created; }

    void SetCommand(const QString& text) override { m_services.SetProgressCommand(text, 0); }
    void SetMaximum(int maximum) override { m_services.SetProgressMax(maximum); }
    // "File %d of %d", letting pending events (paints, the Stop button) run every
    // kEventsMs: often enough to feel live, seldom enough to cost nothing against the files.
    void StepFile(int number, int total) override
    {
        m_services.StepProgressText(FileOfText(number, total));
        if (!m_sinceEvents.isValid() || m_sinceEvents.elapsed() >= kEventsMs) {
            QApplication::processEvents();
            m_sinceEvents.start();
        }
    }
    bool StopRequested() const override { return m_services.ProgressCancelled(); }

    // The older form: steps, then tells whether the batch may go on.
    [[nodiscard]] bool Step(int number, int total)
    {
        StepFile(number, total);
        return !StopRequested();
    }

private:
    static constexpr qint64 kEventsMs = 50;
    QElapsedTimer m_sinceEvents;
    MainServices& m_services;
    QWidget* m_list;
    bool m_created;
    bool m_painting;
    // The batch's changes to files form one batch of the undo journal.
    journal::BatchScope m_batch;
};
