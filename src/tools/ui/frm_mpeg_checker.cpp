/*
 * Checks the files collected with AddFile and shows the outcome as an HTML report that can be
 * saved. The first show event queues btnStartClick, which fills m_results, builds m_report from
 * them and then enables Save. The check runs once in the life of the window, so files have to be
 * added before it starts; later ones do not reach the report.
 */
#include "tools/ui/frm_mpeg_checker.h"

#include "base/files/atomic_file_write.h"
#include "base/ui/batch_progress_window.h"
#include "tools/ui/tool_window_kit.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The progress window's file-search animation.
constexpr int kSearchAnimation = 2;

} // namespace

TfrmMPEGChecker::TfrmMPEGChecker(MainServices& services, QWidget* parent)
    : QDialog(parent), m_services(services), m_browser(new QTextBrowser(this)),
      m_save(new QPushButton("&Save", this))
{
    setWindowTitle("Orvane - MPEG Stream Checker");
    setObjectName("frmMPEGChecker");
    askSaveFileName = [this] {
        QFileDialog dialog(this, "Save MPEG Check log");
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters({"HTML Files (*.html)", "All Files (*)"});
        // A name typed without an extension gets this one: "report" becomes "report.html".
        dialog.setDefaultSuffix("html");
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? dialog.selectedFiles().first()
                   : QString();
    };
    showError = [this](const QString& message) { QMessageBox::critical(this, "Orvane", message); };

    m_browser->setObjectName("WebBrowser");
    // A click on a link would otherwise replace the report in the browser.
    m_browser->setOpenLinks(false);
    m_save->setObjectName("btnSave");
    m_save->setEnabled(false);
    auto* ok = new QPushButton("OK", this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_save, &QPushButton::clicked, this, &TfrmMPEGChecker::btnSaveClick);

    auto* section = new QGroupBox("MPEG Checker Report", this);
    auto* sectionLayout = new QVBoxLayout(section);
    sectionLayout->addWidget(m_browser);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_save);
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeToolHeading("MPEG Stream Checker", this));
    layout->addWidget(section, 1);
    layout->addLayout(buttons);
    resize(640, 420);
}

// The zero timer lets the show event finish and starts the check from the event loop. If the
// window is shown again before the timer fires, two calls are queued, and the flag in
// btnStartClick stops the second.
void TfrmMPEGChecker::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_started)
        QTimer::singleShot(0, this, &TfrmMPEGChecker::btnStartClick);
}

void TfrmMPEGChecker::btnStartClick()
{
    if (m_started)
        return;
    // Set before the work rather than after it, so that a call arriving while the check runs
    // returns at once.
    m_started = true;
    {
        BusyCursor busy;
        BatchProgressWindow progress(m_services, nullptr, kCheckingMpegSyncs,
                                     kSearchAnimation, int(m_files.size()));
        m_results = MpegChecker(m_files).Perform(progress);
    }
    m_report = MpegCheckReportHtml(m_results);
    m_browser->setHtml(m_report);
    m_save->setEnabled(true);
}

// Writes the same HTML that was given to the browser, encoded as UTF-8, not the browser's own
// rendering of it. An empty string from WriteFileReplacing counts as success; otherwise the text
// is shown with the file name.
void TfrmMPEGChecker::btnSaveClick()
{
    const QString fileName = askSaveFileName();
    if (fileName.isEmpty())
        return;
    const QString error = WriteFileReplacing(fileName, m_report.toUtf8());
    if (!error.isEmpty())
        showError(QString("Cannot write the report to %1:\r\n%2").arg(fileName, error));
}
