#pragma once

#include "explorer/ate_session.h"
#include "support/tag_bytes.h"
#include "tags/toolkit/bytes.h"

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Files and tags for the advanced tag editor's tests: tags are built byte by byte, so that
// what stays byte for byte can be compared with what went in.
namespace atefix {

using tagbytes::B;
using tagbytes::Cat;
using tagbytes::Frame;
// A Latin-1 text frame body: encoding 0 and the text.
ByteVector Text(std::string_view text);
// A tag header for the frames, with padding zero bytes behind them.
ByteVector Tag(int version, const ByteVector& frames, std::size_t padding = 0);
// A 128-byte ID3v1 record.
ByteVector V1(const std::string& title, const std::string& artist, std::uint8_t track = 0);

// Writes folder/name: tag, a short MPEG stream, tail. Returns the file name.
QString MakeFile(const QString& folder, const QString& name, const ByteVector& tag,
                 const ByteVector& tail = {});
QByteArray ReadAll(const QString& fileName);
// The tag bytes at the start of a file (header and body), empty without one.
ByteVector TagOf(const QString& fileName);
// Whether the frame bytes stand in the file's tag.
bool HoldsBytes(const QString& fileName, const ByteVector& bytes);

// A small picture of the format's first bytes followed by n bytes of pattern.
QByteArray Picture(const char* format, int n);

// Options of a series whose cache folder is folder.
AteOptions Options(const QString& cacheFolder);

// Frames no control of the editor shows, each as version 3 or 4 frame bytes: PRIV, UFID, GEOB,
// SYLT, MCDI, a compressed TXXX, an unknown XYZW.
std::vector<ByteVector> UntouchedFrames(int version);

} // namespace atefix
