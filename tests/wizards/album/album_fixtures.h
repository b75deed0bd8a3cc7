#pragma once

#include "tags/toolkit/bytes.h"

#include <QByteArray>
#include <QString>
#include <QTcpServer>
#include <functional>

// Fixtures of the album wizards' tests: MPEG files of a given play length and a small HTTP
// server on 127.0.0.1 that answers with recorded-shape replies.
namespace albumfixtures {

// The one application object of the test program: the fake servers run in the test's thread,
// served by the event loops of the lookups.
void EnsureApp();

// MPEG-1 Layer III frames lasting seconds + 0.2 s (48 kHz, 32 kbit/s, 24 ms a frame).
ByteVector audioOfSeconds(int seconds);
// Writes bytes to path; false when it cannot.
bool writeFile(const QString& path, const ByteVector& bytes);
QByteArray sha1Of(const QString& path);

// How the server answers one request.
struct Reply {
    enum class Kind { Normal, CutOff, Silent };
    Kind kind = Kind::Normal;
    int status = 200;
    QByteArray body = {};
    QByteArray contentType = "text/plain; charset=utf-8";
};

class FakeHttpServer : public QObject
{
public:
    // handler gets the request target ("/path?query") and gives the reply.
    explicit FakeHttpServer(std::function<Reply(const QString& target)> handler);
    quint16 port() const { return m_server.serverPort(); }
    QStringList targets; // every request target, in order

private:
    QTcpServer m_server;
    std::function<Reply(const QString&)> m_handler;
};

} // namespace albumfixtures
