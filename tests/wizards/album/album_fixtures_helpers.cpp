/*
 * Produces the inputs of the album tests: MPEG files whose play length is known beforehand and a
 * local HTTP server whose replies come from a callback. The server works through Qt signals in the
 * thread that created it, so it answers only while an event loop runs there, which in turn needs
 * the application object to exist.
 */
#include "album_fixtures.h"


#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QTcpSocket>
#include <QUrl>

namespace albumfixtures {

void EnsureApp()
{
    // Static because QCoreApplication keeps using argc and argv for as long as it lives, and the
    // object created here is not deleted.
    static int argc = 1;
    static char name[] = "unit_wizards_album";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

ByteVector audioOfSeconds(int seconds)
{
    // No padding slots, so the length from the frame count and from the size agree.
    const int frames = (seconds * 1000 + 200) / 24;
    // For 185 s the count is 185200 / 24 = 7716 frames, or 185.184 s. Rounding down loses less
    // than 24 ms, so the extra 0.2 s keeps the length above the whole second.
    ByteVector bytes;
    for (int i = 0; i < frames; ++i) {
        const std::uint8_t header[4] = {0xFF, 0xFB, 0x14, 0xC0};
        bytes.insert(bytes.end(), header, header + 4);
        // 4 header bytes and 92 filler bytes make 96, exactly 32 kbit/s over 24 ms.
        bytes.insert(bytes.end(), 92, std::uint8_t(0x11));
    }
    return bytes;
}

bool writeFile(const QString& path, const ByteVector& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) &&
           f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) ==
               qint64(bytes.size());
}

QByteArray sha1Of(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex();
}

FakeHttpServer::FakeHttpServer(std::function<Reply(const QString&)> handler)
    : m_handler(std::move(handler))
{
    // Port 0 lets the system pick a free port, which port() then reports.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // Peeking leaves a partly received request in the buffer, so it is examined again
                // from its start when more bytes arrive.
                const QByteArray request = socket->peek(65536);
                if (!request.contains("\r\n\r\n"))
                    return;
                socket->readAll();
                const QString target = QString::fromLatin1(request.split(' ').value(1));
                targets << target;
                const Reply reply = m_handler(target);
                // The socket stays open without a reply, so the client has to run into its own
                // timeout.
                if (reply.kind == Reply::Kind::Silent)
                    return;
                QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " " +
                                  (reply.status == 200 ? "OK" : "Error") + "\r\n";
                head += "Content-Type: " + reply.contentType + "\r\n";
                // Promises more bytes than are sent: a body of 200 bytes is announced as 500, and
                // the connection closes after the 200.
                const qint64 length = reply.kind == Reply::Kind::CutOff
                                          ? reply.body.size() * 2 + 100
                                          : reply.body.size();
                head += "Content-Length: " + QByteArray::number(length) + "\r\n";
                head += "Connection: close\r\n\r\n";
                socket->write(head + reply.body);
                socket->flush();
                socket->disconnectFromHost();
            });
        }
    });
}

} // namespace albumfixtures

