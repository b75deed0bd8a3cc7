/*
 * Performs a blocking GET on top of Qt's asynchronous network classes. The request starts at once,
 * a nested event loop waits for its finished signal, and a timer and a size check can abort it
 * early. What happened is then sorted into one error text or a body. Because the loop handles
 * other events, callers can be re-entered while they wait.
 */
#include "http_get.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

HttpReply HttpGet(const QUrl& url, const QByteArray& userAgent, int timeoutMs, qint64 maxBytes)
{
    HttpReply result;
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    request.setRawHeader("Accept", "application/json, text/plain, */*");
    // Follows redirects, except from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    bool timedOut = false;
    bool tooLarge = false;
    // abort() makes the reply emit finished, which ends the loop, so the flag has to be set before
    // the call.
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop,
                     [&](qint64 received, qint64 total) {
                         // total is -1 while the server has not told the length; then only the
                         // bytes received so far can trip the limit.
                         if (received > maxBytes || total > maxBytes) {
                             tooLarge = true;
                             reply->abort();
                         }
                     });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs);
    // A reply that has already finished would send no further signal to end the loop.
    if (!reply->isFinished())
        loop.exec();
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString host = url.host() + (url.port() > 0 ? ":" + QString::number(url.port()) : "");
    // An aborted reply also carries a network error, so both flags are tested before
    // reply->error().
    if (timedOut)
        result.error = QString("%1 did not answer within %2 seconds.")
                           .arg(host)
                           .arg(timeoutMs / 1000.0, 0, 'g', 3);
    else if (tooLarge)
        result.error = QString("%1 sent a reply larger than %2 KB; it was not read.")
                           .arg(host)
                           .arg(maxBytes / 1024);
    else if (reply->error() != QNetworkReply::NoError && result.status >= 400)
        result.error = QString("%1 answered with the error %2 %3.")
                           .arg(host)
                           .arg(result.status)
                           .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute)
                                    .toString());
    else if (reply->error() != QNetworkReply::NoError)
        result.error = QString("%1 could not be reached: %2").arg(host, reply->errorString());
    else {
        result.body = reply->readAll();
        result.ok = true;
    }
    // Aborting closes the reply, hence the isOpen test before reading.
    if (!result.ok && reply->isOpen())
        result.body = reply->readAll().left(4096); // the server's own explanation, if any
    delete reply;
    return result;
}
