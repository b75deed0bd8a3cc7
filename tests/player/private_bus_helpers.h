#pragma once

#include <QProcess>
#include <QString>
#include <functional>
#include <memory>

// A D-Bus session bus of the test's own, so that no test ever talks to the user's session bus.
class PrivateSessionBus
{
public:
    ~PrivateSessionBus() { Stop(); }
    // Starts dbus-daemon; false (with the reason in error) when it cannot.
    bool Start(QString& error);
    void Stop();
    QString Address() const { return m_address; }

private:
    std::unique_ptr<QProcess> m_daemon;
    QString m_address;
};

// Polls condition every 25 ms; false when it is still false after timeoutMs.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000);

// Terminates a process, killing it when it does not end in time.
void StopProcess(std::unique_ptr<QProcess>& process);

// A QCoreApplication for programs run by gtest_main, created once.
void EnsureCoreApplication();
