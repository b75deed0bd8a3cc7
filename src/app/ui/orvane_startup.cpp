#include "app/ui/orvane_startup.h"

#include "app/ui/catalogue_tool_set.h"
#include "app/ui/explorer_tool_set.h"

#include "base/log/app_log.h"
#include "base/log/log_lines.h"
#include "base/files/program_folder.h"
#include "base/settings/reg_object.h"
#include "app/startup/shipped_resources.h"
#include "app/startup/startup_checks.h"
#include "app/ui/frm_main.h"
#include "app/ui/frm_splash.h"
#include "catalogue/catalogue_settings.h"
#include "catalogue/dm_orvane.h"
#include "catalogue/ui/frm_database_explorer.h"
#include "explorer/ui/frm_mp3_explorer.h"
#include "explorer/ui/frm_simple_tag_edit.h"
#include "player/player_control.h"
#include "player/player_factory.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QUrl>

namespace {

// The message texts break lines with CR LF; the message box wants plain line feeds.
QString displayText(QString text)
{
    return text.replace("\r\n", "\n").replace('\r', '\n');
}

// The add-folders dialog and the simple tag editor live for the whole run; their windows fill
// these frames.
std::unique_ptr<QDialog> createLongLivedDialog(QWidget* owner, const char* name,
                                               const QString& caption)
{
    auto dialog = std::make_unique<QDialog>(owner);
    dialog->setObjectName(name);
    dialog->setWindowTitle(caption);
    return dialog;
}

} // namespace

QStringList StartupPathsFromArguments(const QStringList& arguments)
{
    QStringList paths;
    for (const QString& argument : arguments.mid(1)) {
        if (argument.startsWith('-'))
            continue;
        const QUrl url(argument);
        const QString path = url.isLocalFile() ? url.toLocalFile() : argument;
        paths.append(QFileInfo(path).absoluteFilePath());
    }
    return paths;
}

int RunOrvane(const DatabaseEngineDetection& detection, const QStringList& paths)
{
    QApplication::setApplicationName("Orvane");

    const AppLog log;
    const DatabaseTestResult databaseTest = StartLogAndTestDatabase(log, detection);
    if (!databaseTest.passed) {
        QMessageBox box(QMessageBox::NoIcon, kDatabaseTestCaption,
                        displayText(databaseTest.failureText), QMessageBox::Ok);
        box.exec();
        return 1;
    }
    log.Write(log_lines::kSourceOrvane, log_lines::kApplicationInitiated);

    // A damaged settings file has been kept aside by now; say so once, then run on defaults.
    TRegObject settings;
    if (!settings.OpenError().isEmpty()) {
        log.Write(log_lines::kSourceOrvane, settings.OpenError());
        QMessageBox::critical(nullptr, "Orvane", settings.OpenError());
    }
    // The first start copies the shipped skin, tips, help and templates into the Orvane home.
    const QString shipped = FindShippedResources(QCoreApplication::applicationDirPath());
    if (!shipped.isEmpty())
        for (const QString& failure : InstallShippedResources(shipped, GetProgramFolder()))
            log.Write(log_lines::kSourceOrvane, failure);

    QApplication::setApplicationDisplayName("Orvane");
    const QPointer<TfrmSplash> splash = new TfrmSplash;
    splash->setAttribute(Qt::WA_DeleteOnClose);
    log.Write(log_lines::kSourceOrvane, log_lines::kSplashCreated);

    // The data module outlives the main window, which saves the word rules into it.
    std::unique_ptr<TdmOrvane> dmOrvane;
    ChildWindowFactory windows;
    windows.createFileList = [&settings](MainServices& services) -> QWidget* {
        return new TfrmMP3Explorer(services, settings, MakeExplorerTools(settings));
    };
    // Catalogue windows are made once the catalogue is connected (at the first activation and
    // later), never before.
    windows.createDatabaseExplorer = [&settings, &dmOrvane](MainServices& services) -> QWidget* {
        return new TfrmZUZavuzuzi(services, settings, *dmOrvane, MakeCatalogueTools(settings));
    };
    TfrmMain frmMain(settings, log, CreatePlayerControl(settings), std::move(windows));
    const auto frmDirAdd = createLongLivedDialog(&frmMain, "frmDirAdd", "Orvane - Add Directories");
    const auto frmSimpleTagEdit = std::make_unique<TfrmSimpleTagEdit>(frmMain, settings, &frmMain);
    frmMain.setWindowTitle("Orvane v1.7 beta 2");
    log.Write(log_lines::kSourceOrvane, log_lines::kMainformCreated);

    splash->show();
    splash->SetStage(0);
    splash->Wait(SplashWaitMilliseconds());

    dmOrvane = std::make_unique<TdmOrvane>();
    log.Write(log_lines::kSourceOrvane, log_lines::kDataModuleCreated);
    splash->SetStage(1);
    const SqlStatus connected = dmOrvane->ConnectCatalogue(
        kCatalogueEngineMajor, ReadCatalogueSettings(settings),
        [&log](const QString& source, const QString& message) { log.Write(source, message); });
    if (!connected) {
        splash->close();
        QMessageBox::critical(nullptr, "Orvane", displayText(connected.message), QMessageBox::Ok);
        return 1;
    }

    frmMain.SetDataModule(dmOrvane.get());
    frmMain.SetSplash(splash);
    frmMain.SetStartupPaths(paths);
    frmMain.show();
    const int result = QApplication::exec();
    delete splash.data(); // still there when the loop ended before the first activation
    return result;
}
