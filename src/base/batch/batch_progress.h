#pragma once

#include <QString>

// What a batch operation reports while it runs and how it learns that the user wants it to
// stop. The progress window implements it for the windows, a console line for orvane-cli.
class BatchProgress
{
public:
    virtual ~BatchProgress() = default;
    virtual void SetCommand(const QString& text) = 0;
    virtual void SetMaximum(int maximum) = 0;
    // Shows "File %d of %d" for the file about to be done (counted from 1).
    virtual void StepFile(int number, int total) = 0;
    // Checked between files: the batch ends after the current one.
    virtual bool StopRequested() const = 0;
};

// For batches nobody watches.
class SilentProgress : public BatchProgress
{
public:
    void SetCommand(const QString&) override {}
    void SetMaximum(int) override {}
    void StepFile(int, int) override {}
    bool StopRequested() const override { return false; }
};

// The text every batch shows per file.
inline QString FileOfText(int number, int total)
{
    return QString("File %1 of %2").arg(number).arg(total);
}
