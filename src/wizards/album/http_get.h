#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// One GET request, waited for in a local event loop (windows keep repainting). It fails when
// the server does not answer within timeoutMs, sends more than maxBytes, cuts the reply off
// or answers with an HTTP error.
struct HttpReply {
    bool ok = false;
    int status = 0;
    QByteArray body;
    QString error;
};

HttpReply HttpGet(const QUrl& url, const QByteArray& userAgent, int timeoutMs, qint64 maxBytes);
