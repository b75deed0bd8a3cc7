#pragma once

#include <QString>

// Starts the player with a file when none runs: the configured player program, or the desktop's
// default application for the file.
class AssociationLauncher
{
public:
    virtual ~AssociationLauncher() = default;
    // Opens fileName with program, or with the default application when program is empty.
    // Returns the text for the user when that fails, empty when it started.
    virtual QString Open(const QString& program, const QString& fileName) = 0;
};

// The message for a failure code of opening a file with its program (0, 2, 3, 5, 8, 11, 26 to
// 32); empty for any other code.
QString AssociationErrorText(int code);

// Failure codes the Linux launcher can meet.
namespace associationcode {
constexpr int FileNotFound = 2;
constexpr int AccessDenied = 5;
constexpr int InvalidProgram = 11;
constexpr int NoAssociation = 31;
} // namespace associationcode
