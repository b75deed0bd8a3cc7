#pragma once

#include <QJsonObject>
#include <string>

// Compact JSON text of an object, appended to out: the same text QJsonDocument writes in its
// compact form, without building a document first.
void AppendJson(std::string& out, const QJsonObject& object);
