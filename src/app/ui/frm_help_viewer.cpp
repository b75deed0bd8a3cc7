/*
 * Shows local HTML help pages in a text browser that fills the dialog. The folder is stored with
 * its trailing separator, so page names can be appended directly.
 */
#include "app/ui/frm_help_viewer.h"

#include "base/files/program_folder.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

TfrmHelpViewer::TfrmHelpViewer(const QString& helpFolder, QWidget* parent)
    : QDialog(parent), m_folder(AddTrailingBackslash(helpFolder)), m_browser(new QTextBrowser(this))
{
    setObjectName("frmHelpViewer");
    setWindowTitle("Orvane Help");
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(640, 480);
}

// Context 12 gives "12.html" when that file exists and "index.html" otherwise; the contents page
// itself is not checked. Being static, it can be asked without a viewer.
QString TfrmHelpViewer::PageForContext(const QString& helpFolder, int context)
{
    const QString folder = AddTrailingBackslash(helpFolder);
    const QString page = folder + QString::number(context) + ".html";
    return QFileInfo::exists(page) ? page : folder + "index.html";
}

void TfrmHelpViewer::ShowContext(int context)
{
    m_browser->setSource(QUrl::fromLocalFile(PageForContext(m_folder, context)));
}

void TfrmHelpViewer::ShowContents()
{
    m_browser->setSource(QUrl::fromLocalFile(m_folder + "index.html"));
}
