#pragma once

#include "base/batch/result.h"

#include <QApplication>
#include <QFont>
#include <QLabel>

#include <functional>
#include <vector>

class BatchProgress;
class MainServices;

// The pieces the batch tools' windows share.

// The bold heading line at the top of a tool window.
inline QLabel* MakeToolHeading(const QString& text, QWidget* parent)
{
    auto* heading = new QLabel(text, parent);
    QFont big = heading->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    heading->setFont(big);
    return heading;
}

// The busy cursor for a scope, restored on every exit.
class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Runs a tool's batch with the busy cursor and the progress window, each file waiting until it
// may be written.
using ToolBatch = std::function<std::vector<FileResult>(
    const std::function<bool(const QString&)>& writable, BatchProgress& progress)>;
std::vector<FileResult> RunToolBatch(MainServices& services, const QString& command, int files,
                                     const ToolBatch& batch);
// The problems of every file that went wrong, one after another; empty when all went well.
QString ProblemsText(const std::vector<FileResult>& results);
