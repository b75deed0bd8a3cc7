#pragma once

#include <QString>

// The python3 that has mutagen: the system interpreter first, since a user-installed one may
// lack the distribution's packages. Empty when none has it.
QString pythonWithMutagen();
