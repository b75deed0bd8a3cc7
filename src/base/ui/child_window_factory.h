#pragma once

#include <functional>

class QWidget;
class MainServices;

// Creates the child windows the main window opens. A kind without a creator is not available:
// its commands are disabled and its saved entries are skipped. The widget returned implements
// OrvaneChildWindow.
struct ChildWindowFactory
{
    std::function<QWidget*(MainServices&)> createFileList;
    std::function<QWidget*(MainServices&)> createDatabaseExplorer;
};
