#pragma once

#include <QDialog>

class QCheckBox;
class QTextBrowser;

// The tip of the day: the tip pages in a browser, "Show tips at startup" and "Close".
class TfrmTipOfDay : public QDialog
{
    Q_OBJECT
public:
    TfrmTipOfDay(const QString& indexPage, bool showAtStart, QWidget* parent = nullptr);

    bool ShowAtStart() const;
    QTextBrowser* Browser() const { return m_browser; }

private:
    QTextBrowser* m_browser;
    QCheckBox* m_showAtStart;
};
