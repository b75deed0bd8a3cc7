#pragma once

#include "app/ui/main_services.h"

#include <QApplication>
#include <QWidget>

// The progress window, busy cursor and suspended list painting of one batch; all are restored
// on every exit, also when an error ends the batch.
class ExplorerBatch
{
public:
    ExplorerBatch(MainServices& services, QWidget* list, const QString& command, int animation,
                  int maximum)
        : m_services(services), m_list(list), m_created(!services.ProgressExists()),
          m_painting(list->updatesEnabled())
    {
        if (m_created)
            m_services.actCreateProgress();
        m_services.SetProgressCommand(command, animation);
        m_services.SetProgressMax(maximum);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_list->setUpdatesEnabled(false);
    }
    ~ExplorerBatch()
    {
        m_list->setUpdatesEnabled(m_painting);
        QApplication::restoreOverrideCursor();
        if (m_created)
            m_services.actDeleteProgress();
    }
    ExplorerBatch(const ExplorerBatch&) = delete;
    ExplorerBatch& operator=(const ExplorerBatch&) = delete;

    // "File %d of %d", letting pending events run every 20 steps. False when the user stopped
    // the batch: the caller ends it after the current file.
    [[nodiscard]] bool Step(int number, int total)
    {
        m_services.StepProgressText(QString("File %1 of %2").arg(number).arg(total));
        if (number % 20 == 0)
            QApplication::processEvents();
        return !m_services.ProgressCancelled();
    }

private:
    MainServices& m_services;
    QWidget* m_list;
    bool m_created;
    bool m_painting;
};
