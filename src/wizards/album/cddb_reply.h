#pragma once

#include "disc_info.h"

#include <QByteArray>
#include <QString>
#include <vector>

// Readers of the replies of a CDDB server (the cddb.cgi protocol). Replies may come in UTF-8 or
// Latin-1: a reply that is not valid UTF-8 is read as Latin-1, so no character is lost.
namespace cddb {

QString DecodeReply(const QByteArray& bytes);

// One entry a "cddb query" found.
struct QueryMatch {
    QString category;
    QString discId;
    QString title; // "Artist / Album"
};

struct QueryReply {
    enum class Kind { Matches, NoMatch, Error };
    Kind kind = Kind::Error;
    bool exact = false;
    std::vector<QueryMatch> matches;
    QString error; // the server's status line, or what was wrong with the reply
};

// 200 (one exact match), 210 (exact matches) and 211 (close matches) give matches; 202 none;
// anything else is an error.
QueryReply ParseQueryReply(const QByteArray& bytes);

// A "cddb read" reply (210 and the disc's xmcd entry up to "."); false with the reason when it
// is no entry or is cut off.
bool ParseReadReply(const QByteArray& bytes, DiscInfo& disc, QString& error);

} // namespace cddb
