#pragma once

class MainServices;
class QWidget;
class TdmOrvane;
class TRegObject;
class CatalogueDialogs;

// The main window's "Backup Data..." and "Restore Data...": the dialogs over the program's data
// folder and the open catalogue. Restoring the catalogue reconnects it and refreshes every
// Database Explorer below parent. dialogs: none gives the ordinary boxes.
void RunDataBackup(QWidget* parent, MainServices& services, TRegObject& settings,
                   TdmOrvane* catalogue, CatalogueDialogs* dialogs = nullptr);
void RunDataRestore(QWidget* parent, MainServices& services, TRegObject& settings,
                    TdmOrvane* catalogue, CatalogueDialogs* dialogs = nullptr);
