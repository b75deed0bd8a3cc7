#pragma once

#include <QString>

// Makes an empty file, and the folders above it.
void touch(const QString& path);
