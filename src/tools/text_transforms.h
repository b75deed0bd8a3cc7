#pragma once

#include <QString>
#include <QStringList>

// The word rules: rule i replaces the whole word originals[i] by replacements[i], in list order.
struct WordRules
{
    QStringList originals;
    QStringList replacements;
};

// The user's choices for the transforms ("Preferences/Replacer").
struct TextTransformSettings
{
    // One digit per action, applied left to right: 0 word rules, 1 sentence case, 2 word case,
    // 3 upper case, 4 lower case, 5 first character upper case. Other characters are skipped.
    QString actions;
    bool caseInsensitive = false;
    // A blank followed by the characters after which word case starts a new word.
    QString wordStarts = QStringLiteral(" /-.(");
};

enum class CapitalizeMode { Sentence = 0, Words = 1, Lower = 2, Upper = 3, FirstCharacter = 4 };

// Case changes over the whole text (full Unicode, locale-neutral).
QString Capitalize(const QString& text, CapitalizeMode mode, const QString& wordStarts);
// Whole words (split at single blanks) replaced by the rules; a later rule acts on the result of
// an earlier one, each rule once. Trailing blanks are dropped, inner runs of blanks kept.
QString ReplaceWords(const QString& text, const WordRules& rules, bool caseInsensitive);
// The action sequence of the settings run over the text.
QString ApplyTextTransforms(const QString& text, const WordRules& rules,
                            const TextTransformSettings& settings);

// The digits of the action sequence and their captions ("Word Replacer", ...), in digit order.
QStringList TextTransformActionLabels();
