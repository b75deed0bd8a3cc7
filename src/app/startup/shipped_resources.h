#pragma once

#include <QString>
#include <QStringList>

// The resources shipped with the program (skins, tips, help, templates, release notes) and their
// first-start copy into the Orvane home.

// The shipped resources folder: "resources" beside the executable (build tree), else
// "../share/orvane/resources" (install tree); empty when neither exists.
QString FindShippedResources(const QString& executableFolder);

// Copies every file below the resources folder that the home does not hold yet, keeping the
// relative paths; files the user already has are never replaced. The generator's sources
// ("skin_maker/") are not copied. Returns the texts of the files that could not be copied.
QStringList InstallShippedResources(const QString& resourcesFolder, const QString& home);
