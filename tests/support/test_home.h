#pragma once

#include <QString>
#include <QTemporaryDir>

// A temporary Orvane home for one test: sets ORVANE_HOME for its lifetime and restores the
// previous value afterwards.
class ScopedOrvaneHome
{
public:
    ScopedOrvaneHome();
    ~ScopedOrvaneHome();
    ScopedOrvaneHome(const ScopedOrvaneHome&) = delete;
    ScopedOrvaneHome& operator=(const ScopedOrvaneHome&) = delete;

    QString path() const { return m_dir.path() + "/"; }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious;
};
