#include "app/log/app_log.h"
#include "app/log/log_lines.h"
#include "app/settings/reg_object.h"
#include "app/startup/startup_checks.h"
#include "catalogue/catalogue_settings.h"
#include "catalogue/dm_orvane.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>

namespace {

// The message texts break lines with CR LF; the message box wants plain line feeds.
QString displayText(QString text)
{
    return text.replace("\r\n", "\n").replace('\r', '\n');
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Orvane");

    const AppLog log;
    const DatabaseTestResult databaseTest =
        StartLogAndTestDatabase(log, SystemDatabaseEngineDetection());
    if (!databaseTest.passed) {
        QMessageBox box(QMessageBox::NoIcon, kDatabaseTestCaption,
                        displayText(databaseTest.failureText), QMessageBox::Ok);
        box.exec();
        return 1;
    }
    log.Write(log_lines::kSourceOrvane, log_lines::kApplicationInitiated);

    // A damaged settings file has been kept aside by now; say so once, then run on defaults.
    const TRegObject settings;
    if (!settings.OpenError().isEmpty()) {
        log.Write(log_lines::kSourceOrvane, settings.OpenError());
        QMessageBox::critical(nullptr, "Orvane", settings.OpenError());
    }

    QMainWindow window;
    window.setWindowTitle("Orvane v1.7 beta 2");
    window.resize(1024, 700);
    log.Write(log_lines::kSourceOrvane, log_lines::kMainformCreated);
    window.show();

    TdmOrvane dmOrvane;
    log.Write(log_lines::kSourceOrvane, log_lines::kDataModuleCreated);
    const SqlStatus connected = dmOrvane.ConnectCatalogue(
        kCatalogueEngineMajor, ReadCatalogueSettings(settings),
        [&log](const QString& source, const QString& message) { log.Write(source, message); });
    if (!connected) {
        QMessageBox::critical(&window, "Orvane", connected.message, QMessageBox::Ok);
        return 1;
    }
    return app.exec();
}
