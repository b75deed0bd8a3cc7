// Compiled with the logic layer's settings by the test build_core_rejects_widgets, which expects
// this file to fail: logic code must not reach Qt Widgets.
#include <QtWidgets/QWidget>

int probe()
{
    return sizeof(QWidget);
}
