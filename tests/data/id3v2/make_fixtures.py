#!/usr/bin/env python3
"""Writes the small ID3v2 tags the tests read, each named after the fault it shows."""
import struct


def syncsafe(n):
    return bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])


def frame(version, fid, body, flags=b"\0\0"):
    size = syncsafe(len(body)) if version == 4 else struct.pack(">I", len(body))
    return fid.encode() + size + flags + body


def tag(version, body, flags=0, size=None):
    return b"ID3" + bytes([version, 0, flags]) + syncsafe(len(body) if size is None else size) + body


def unsynchronise(data):
    out = bytearray()
    for i, b in enumerate(data):
        out.append(b)
        if b == 0xFF and (i + 1 == len(data) or data[i + 1] & 0xE0 == 0xE0 or data[i + 1] == 0):
            out.append(0)
    return bytes(out)


def write(name, data):
    with open(name, "wb") as f:
        f.write(data)


# Version 3, whole tag unsynchronised: TIT2 holds the bytes FF E0 ("ÿà").
frames = frame(3, "TIT2", b"\0\xff\xe0") + frame(3, "TPE1", b"\0Artist")
write("unsynchronised_v23.id3", tag(3, unsynchronise(frames), flags=0x80))

# Version 4 frame of 200 bytes: syncsafe size 00 00 01 48 (a plain reading gives 328).
write("v24_frame_200_bytes.id3",
      tag(4, frame(4, "TXXX", b"\0big\0" + b"x" * 195) + frame(4, "TIT2", b"\0After")))

# Version 3 COMM in UTF-16 with a description, then a title.
comm = b"\x01eng" + "Desc".encode("utf-16") + b"\0\0" + "Grüße 日本".encode("utf-16")
write("utf16_comm_v23.id3", tag(3, frame(3, "COMM", comm) + frame(3, "TIT2", b"\0Title")))

# An unknown frame of 20 bytes between two text frames.
write("unknown_frame_between_text_frames.id3",
      tag(3, frame(3, "TIT2", b"\0One") + frame(3, "XYZW", bytes(range(1, 21))) +
          frame(3, "TPE1", b"\0Two")))

# The header declares 100 bytes; the file ends inside the second frame.
body = frame(3, "TIT2", b"\0Kept") + frame(3, "TPE1", b"\0Lost in the cut")
write("truncated_tag.id3", tag(3, body, size=100)[:10 + len(body) - 6])

# Version 2.2 with three-character ids and a picture in the old layout.
v22 = (b"TT2" + struct.pack(">I", 6)[1:] + b"\0Title" +
       b"TYE" + struct.pack(">I", 5)[1:] + b"\x001999" +
       b"COM" + struct.pack(">I", 10)[1:] + b"\0eng\0Hello" +
       b"PIC" + struct.pack(">I", 9)[1:] + b"\0PNG\x03d\0\x89P" +
       b"XYZ" + struct.pack(">I", 2)[1:] + b"ab")
write("v22_tag.id3", tag(2, v22 + b"\0" * 8))

# Version 4 with an extended header, a frame unsynchronised on its own, and a footer.
ext = syncsafe(6) + b"\x01\x00"
inner = b"\0\xff\xe0ok"
unsynced = frame(4, "TIT2", unsynchronise(inner), flags=b"\0\x02")
body = ext + unsynced + frame(4, "TPE1", b"\0Footer")
write("v24_extended_header_footer.id3",
      tag(4, body, flags=0x50) + b"3DI\x04\x00\x50" + syncsafe(len(body)))
