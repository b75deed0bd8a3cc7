#pragma once

#include "explorer/ui/explorer_dialogs.h"

class QDialog;

// The questions of the catalogue windows: the file list window's dialogs and message boxes, and
// the alias name dialog, warnings and the modal windows they open. Widget tests give the windows
// a scripted one.
class CatalogueDialogs : public ExplorerDialogs
{
public:
    // The alias name dialog: name and icon index (0 CD-R, 1 hard disk, 2 zip disk), pre-filled
    // with the values given; false when cancelled.
    virtual bool RunAliasName(QWidget* parent, QString& name, int& iconIndex);
    // A warning box.
    virtual QMessageBox::StandardButton Warn(QWidget* parent, const QString& text,
                                             QMessageBox::StandardButtons buttons);
    // Shows a modal window (the record editor) and returns its result.
    virtual int RunModal(QDialog* dialog);
    // Shows a window that stays open beside its owner (the search dialog, a result window).
    virtual void ShowWindow(QWidget* window);
};
