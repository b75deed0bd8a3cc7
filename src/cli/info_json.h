#pragma once

#include <QJsonObject>

class TMP3Object;

// The JSON form of a loaded file for `orvane-cli info --json`. The keys are used by scripts:
// keep them stable.
QJsonObject InfoJson(const QString& file, const TMP3Object& mp3);
