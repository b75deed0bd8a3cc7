#pragma once

#include "base/batch/batch_progress.h"

// A batch's progress as one line on standard error, rewritten in place: shown only when
// standard error is a terminal, so scripts and logs get none of it. Cleared when done.
class ConsoleProgress : public BatchProgress
{
public:
    ConsoleProgress();
    ~ConsoleProgress() override;
    void SetCommand(const QString& text) override { m_command = text; }
    void SetMaximum(int) override {}
    void StepFile(int number, int total) override;
    bool StopRequested() const override { return false; }

private:
    bool m_terminal;
    bool m_shown = false;
    QString m_command;
};
