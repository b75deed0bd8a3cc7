/*
 * Points ORVANE_HOME at a temporary folder; the separate flag tells a variable that was unset from
 * an empty one.
 */
#include "test_home.h"

#include <cstdlib>

ScopedOrvaneHome::ScopedOrvaneHome()
    : m_previous(qgetenv("ORVANE_HOME")), m_hadPrevious(qEnvironmentVariableIsSet("ORVANE_HOME"))
{
    qputenv("ORVANE_HOME", m_dir.path().toUtf8());
}

ScopedOrvaneHome::~ScopedOrvaneHome()
{
    if (m_hadPrevious)
        qputenv("ORVANE_HOME", m_previous);
    else
        qunsetenv("ORVANE_HOME");
}
