/*
 * Builds a list of old and new paths for a folder and then renames along it. Plan only reads the
 * folder; Perform works from the stored steps, so files added in between are not touched.
 */
#include "explorer/extension_rename.h"

#include "base/files/program_folder.h"
#include "explorer/explorer_files.h"

#include <QDir>
#include <QFileInfo>

ExtensionRename ExtensionRename::Plan(const QString& folder, const QString& extension)
{
    ExtensionRename plan;
    const QString root = AddTrailingBackslash(folder);
    const QStringList names =
        QDir(root).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names)
        plan.m_steps.push_back({root + name, root + ReplaceExtension(name, extension)});
    return plan;
}

std::vector<FileResult> ExtensionRename::Perform(BatchProgress& progress) const
{
    std::vector<FileResult> results;
    const int total = static_cast<int>(m_steps.size());
    progress.SetMaximum(total);
    // A stop request takes effect between files: earlier renames stay, and the results cover only
    // the steps reached.
    for (int i = 0; i < total && !progress.StopRequested(); ++i) {
        const Step& step = m_steps[static_cast<std::size_t>(i)];
        progress.StepFile(i + 1, total);
        FileResult result{step.from, {}};
        // A file that already has the wanted name counts as done without touching the disk.
        if (step.from != step.to &&
            !RenameFileInFolder(step.from, QFileInfo(step.to).fileName()))
            result.result.fail(QString("Unable to rename file\r\r\"%1\"\r\rto\r\r\"%2\"")
                                   .arg(QFileInfo(step.from).fileName(),
                                        QFileInfo(step.to).fileName()));
        results.push_back(std::move(result));
    }
    return results;
}
