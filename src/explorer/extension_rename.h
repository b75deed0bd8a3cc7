#pragma once

#include "base/batch/batch_progress.h"
#include "base/batch/result.h"

#include <QString>
#include <QStringList>
#include <vector>

// The extension renamer as a batch operation: the plan names every file of a folder with its
// new name; performing it renames them through a BatchProgress, one result per file. A file
// whose new name is taken, or that cannot be renamed, keeps its name and says why.
class ExtensionRename
{
public:
    struct Step {
        QString from; // full path
        QString to;   // full path
    };

    // Every regular file directly in folder, in name order, with its last extension replaced.
    static ExtensionRename Plan(const QString& folder, const QString& extension);

    const std::vector<Step>& steps() const { return m_steps; }
    bool empty() const { return m_steps.empty(); }

    std::vector<FileResult> Perform(BatchProgress& progress) const;

private:
    std::vector<Step> m_steps;
};
