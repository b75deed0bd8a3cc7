#pragma once

#include <QDialog>

class QTextBrowser;

// The help pages: HTML files in the help folder, one per context number ("<number>.html"),
// "index.html" for the contents.
class TfrmHelpViewer : public QDialog
{
    Q_OBJECT
public:
    TfrmHelpViewer(const QString& helpFolder, QWidget* parent = nullptr);

    // The page of the context number, the contents when there is none.
    void ShowContext(int context);
    void ShowContents();
    QTextBrowser* Browser() const { return m_browser; }

    static QString PageForContext(const QString& helpFolder, int context);

private:
    QString m_folder;
    QTextBrowser* m_browser;
};
