#include "json_text.h"

#include <QJsonArray>
#include <cmath>
#include <cstdio>

namespace {

void appendValue(std::string& out, const QJsonValue& value);

void appendString(std::string& out, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    out.push_back('"');
    for (char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", u);
                out += escape;
            } else {
                out.push_back(c);
            }
        }
    }
    out.push_back('"');
}

void appendValue(std::string& out, const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out += "null";
        break;
    case QJsonValue::Bool:
        out += value.toBool() ? "true" : "false";
        break;
    case QJsonValue::Double: {
        const double d = value.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15) {
            out += std::to_string(static_cast<long long>(d));
        } else if (std::isfinite(d)) {
            char text[32];
            std::snprintf(text, sizeof text, "%.17g", d);
            out += text;
        } else {
            out += "null";
        }
        break;
    }
    case QJsonValue::String:
        appendString(out, value.toString());
        break;
    case QJsonValue::Array: {
        out.push_back('[');
        bool first = true;
        for (const QJsonValue& item : value.toArray()) {
            if (!first)
                out.push_back(',');
            first = false;
            appendValue(out, item);
        }
        out.push_back(']');
        break;
    }
    case QJsonValue::Object:
        AppendJson(out, value.toObject());
        break;
    }
}

} // namespace

void AppendJson(std::string& out, const QJsonObject& object)
{
    out.push_back('{');
    bool first = true;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!first)
            out.push_back(',');
        first = false;
        appendString(out, it.key());
        out.push_back(':');
        appendValue(out, it.value());
    }
    out.push_back('}');
}
