#pragma once

#include <QApplication>
#include <QFont>
#include <QLabel>

// The pieces the batch tools' windows share.

// The bold heading line at the top of a tool window.
inline QLabel* MakeToolHeading(const QString& text, QWidget* parent)
{
    auto* heading = new QLabel(text, parent);
    QFont big = heading->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    heading->setFont(big);
    return heading;
}

// The busy cursor for a scope, restored on every exit.
class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};
