#pragma once

#include <QJsonObject>
#include <string>

class TMP3Object;

// The JSON form of a loaded file for `orvane-cli info --json`. The keys are used by scripts:
// keep them stable.
// Written straight into out as compact text (the fast path of info); InfoJson parses the same
// text back for the text listing.
void AppendInfoJson(std::string& out, const QString& file, const TMP3Object& mp3);
void AppendErrorJson(std::string& out, const QString& file, const QString& error);
QJsonObject InfoJson(const QString& file, const TMP3Object& mp3);
