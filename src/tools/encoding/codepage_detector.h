#pragma once

#include "tools/encoding/code_page.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A guess of the code page a text's bytes were written in, from their statistics: how likely
// the text each code page reads them as is in the languages written in it (letter frequencies,
// case patterns, words of one script, common and rare characters of the double-byte sets).
// Plain ASCII and texts no other code page reads clearly better stay Latin-1: a guess never
// moves a text away from what it is read as without clear evidence.
struct CodePageGuess
{
    CodePage page = CodePage::Latin1;
    QString text;        // the bytes read in that code page
    double margin = 0.0; // how much better than Latin-1 it scored (natural log units)
};

// One text's bytes.
CodePageGuess DetectCodePage(const QByteArray& bytes);
// Several texts of one file, guessed together: short texts gain from their neighbours'
// evidence. The guess's text is empty; read each text with DecodeBytes.
CodePageGuess DetectCodePage(const QList<QByteArray>& texts);

// Whether the text alone reads better in the code page than in Latin-1: a file guessed to be in
// a code page may still hold a Western text (a comment written elsewhere) that stays as read.
bool ReadsBetterIn(const QByteArray& bytes, CodePage page);

// Whether the bytes hold anything but ASCII (else there is nothing to guess).
bool HasHighBytes(const QByteArray& bytes);
