#pragma once

#include "explorer/ui/explorer_tools.h"

class TRegObject;

// The make-list wizard over the selected files of a file list window.
void OpenMakeListWizard(ExplorerToolRequest& request, TRegObject& settings);

class MainServices;
class QSqlDatabase;
class QWidget;
struct CatalogueListRecord;

// The database make-list wizard over catalogue records (in the order of their rows).
void OpenRecordListWizard(QWidget* parent, MainServices& services, TRegObject& settings,
                          const QSqlDatabase& db, const QList<CatalogueListRecord>& records);
