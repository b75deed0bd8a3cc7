/*
 * Runs a private dbus-daemon as a child process and provides the polling, process and application
 * helpers that the bus tests need. Start launches the daemon and keeps the address it prints; Stop
 * ends the process and clears that address.
 */
#include "private_bus_helpers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>

bool PrivateSessionBus::Start(QString& error)
{
    const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
    if (daemon.isEmpty()) {
        error = "dbus-daemon is not installed";
        return false;
    }
    m_daemon = std::make_unique<QProcess>();
    m_daemon->start(daemon, {"--session", "--nofork", "--nopidfile", "--print-address=1"});
    // No event loop runs here, so waitForReadyRead is what moves the daemon's output into the
    // QProcess buffer.
    if (!m_daemon->waitForStarted(5000) ||
        !WaitFor([this] { return m_daemon->canReadLine() || m_daemon->waitForReadyRead(100); })) {
        error = "dbus-daemon did not start";
        return false;
    }
    m_address = QString::fromUtf8(m_daemon->readLine()).trimmed();
    if (m_address.isEmpty())
        error = "dbus-daemon printed no address";
    return !m_address.isEmpty();
}

void PrivateSessionBus::Stop()
{
    StopProcess(m_daemon);
    m_address.clear();
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so it runs at least once even with a timeout of 0.
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(25);
    }
    return true;
}

void StopProcess(std::unique_ptr<QProcess>& process)
{
    if (!process)
        return;
    process->terminate();
    if (!process->waitForFinished(3000)) {
        process->kill();
        process->waitForFinished(3000);
    }
    process.reset();
}

void EnsureCoreApplication()
{
    if (QCoreApplication::instance())
        return;
    // QCoreApplication keeps references to argc and argv, so they must outlive it; hence the
    // statics.
    static int argc = 1;
    static char name[] = "player_tests";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}
