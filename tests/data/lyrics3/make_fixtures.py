#!/usr/bin/env python3
"""Writes the end of an audio file: a few audio bytes, a Lyrics3 v2 block, an ID3v1 tag."""


def field(fid, content):
    return fid + "%05d" % len(content) + content


fields = (field("IND", "11") + field("ETT", "Caf\xe9") + field("EAR", "Artist") +
          field("EAL", "Album") + field("AUT", "Writer") +
          field("LYR", "[00:12]Hello\r\nWorld\r\n") + field("INF", "one\r\ntwo") +
          field("IMG", "a.jpg||Front||[00:01]\r\nb.png||||"))
block = "LYRICSBEGIN" + fields
block += "%06d" % len(block) + "LYRICS200"
id3v1 = (b"TAG" + b"Title".ljust(30, b"\0") + b"\0" * 60 + b"2001" + b"\0" * 30 + b"\x0c")
assert len(id3v1) == 128
with open("lyrics_before_id3v1.bin", "wb") as f:
    f.write(b"\xff\xfb\x90\x00" + b"\0" * 60 + block.encode("latin-1") + id3v1)
