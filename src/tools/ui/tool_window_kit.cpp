/*
 * Runs a tool's batch under a busy cursor and a progress window, and joins the messages of the
 * failed results into one text.
 */
#include "tools/ui/tool_window_kit.h"

#include "base/ui/batch_progress_window.h"
#include "base/ui/main_services.h"

std::vector<FileResult> RunToolBatch(MainServices& services, const QString& command, int files,
                                     const ToolBatch& batch)
{
    // Declared before the progress window and so destroyed after it, also when batch throws.
    BusyCursor busy;
    BatchProgressWindow progress(services, nullptr, command, 0, files);
    return batch([&services](const QString& file) { return services.WaitUntilWritable(file); },
                 progress);
}

QString ProblemsText(const std::vector<FileResult>& results)
{
    QStringList problems;
    for (const FileResult& r : results)
        if (!r.result.ok())
            problems += r.result.messages();
    return problems.join("\r\n\r\n");
}
