#pragma once

#include <QString>

class QAction;
class QWidget;
class MainServices;

// Edit > Undo: reverses the newest batch of the undo journal after the user confirms, with the
// progress window and a result naming every file that was skipped or failed.

// Gives the action its caption ("Undo Rename 3,000 files") and enables it when there is a
// batch to undo.
void UpdateUndoAction(QAction* action);
void UndoLastBatch(QWidget* parent, MainServices& services);
