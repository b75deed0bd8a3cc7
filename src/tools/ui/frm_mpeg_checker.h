#pragma once

#include "tools/mpeg_checker.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <vector>

class MainServices;
class QPushButton;
class QTextBrowser;

// "Orvane - MPEG Stream Checker": checks the frame chains of the files it was given the first
// time it is shown, shows the report page and saves it on request.
class TfrmMPEGChecker : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmMPEGChecker(MainServices& services, QWidget* parent = nullptr);

    void AddFile(const QString& fileName) { m_files.append(fileName); }

    // Runs the check (once per window) and shows the report.
    void btnStartClick();
    // Asks for a file name and writes the report there.
    void btnSaveClick();

    const std::vector<MpegCheckResult>& Results() const { return m_results; }
    QString ReportHtml() const { return m_report; }
    QTextBrowser* Browser() const { return m_browser; }

    // How the window asks and tells; tests replace them. An empty name is Cancel.
    std::function<QString()> askSaveFileName;
    std::function<void(const QString& message)> showError;

protected:
    void showEvent(QShowEvent* event) override;

private:
    MainServices& m_services;
    QStringList m_files;
    std::vector<MpegCheckResult> m_results;
    QString m_report;
    bool m_started = false;
    QTextBrowser* m_browser;
    QPushButton* m_save;
};
