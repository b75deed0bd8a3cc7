#pragma once

#include "player/association_launcher.h"

// Starts the program detached with the file as its argument; without a program, opens the file
// through the desktop (QDesktopServices in a GUI application, xdg-open otherwise).
class DesktopAssociationLauncher : public AssociationLauncher
{
public:
    QString Open(const QString& program, const QString& fileName) override;
};
