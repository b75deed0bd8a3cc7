#pragma once

#include <QString>

#include <functional>

// Counts the beats a user taps and turns them into a tempo. A tap starts the count; every later
// tap adds a beat and gives the tempo of the beats so far, measured up to the last tick of the
// window's timer: 60 / (elapsed seconds) x beats. Times are milliseconds of a monotonic clock,
// so a count across midnight or a change of the system clock does not disturb it; tests pass a
// clock of their own.
class TBPMCounter
{
public:
    using Clock = std::function<qint64()>;

    // Without a clock, a monotonic one started now; without a separator, the system's.
    explicit TBPMCounter(Clock clock = {}, QString decimalSeparator = {});

    // Idle: starts counting with the first beat. Counting: adds a beat and sets the tempo; before
    // the timer's first tick of the count nothing is measured yet and the tap is ignored.
    void Beat();
    // Ends the count; the tempo and the time stay.
    void Stop();
    // Back to nothing counted: no beats, no tempo text, no time.
    void Clear();
    // The timer's tick while counting: the time up to now is what the next beat measures.
    void Tick();

    bool IsCounting() const { return m_counting; }
    int Beats() const { return m_beats; }
    // The tempo with two decimals and the decimal separator ("120.00"); empty before any.
    QString TempoText() const { return m_tempoText; }
    // The tempo rounded to a whole number, halves to the even one.
    int Tempo() const { return m_tempo; }
    // Minutes and seconds from the start of the count to the last tick: "01:05".
    QString ElapsedText() const;
    // The tempo text for a BPM field: the whole part with at least three digits ("095.50").
    QString GetBPMText() const;

    // The tempo text of a value: two decimals, at most six significant digits.
    static QString FormatTempo(double tempo, const QString& decimalSeparator);
    // A tempo text with its whole part padded to three digits; only the separator when empty.
    static QString BPMText(const QString& tempoText, const QString& decimalSeparator);
    // A tempo as the BPM fields' mask shows it ("095.50", the locale's separator); a text that
    // is no number reads 0, and the tempo is kept within 0 and 999.99.
    static QString MaskText(QString tempoText);

private:
    qint64 now() const { return m_clock(); }

    Clock m_clock;
    QString m_separator;
    bool m_counting = false;
    int m_beats = 0;
    int m_tempo = 0;
    QString m_tempoText;
    qint64 m_start = 0;
    qint64 m_lastTick = 0;
};
