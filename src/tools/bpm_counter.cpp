/*
 * Turns taps into a tempo from two inputs: Beat counts, and Tick moves the end of the measured
 * time. A tap is therefore timed by the last tick, not by its own moment. The tempo is kept both
 * as text and as a rounded number, and BPMText splits the text at the same separator FormatTempo
 * put in.
 */
#include "tools/bpm_counter.h"

#include <QElapsedTimer>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int kSignificantDigits = 6;
constexpr int kDecimals = 2;

} // namespace

TBPMCounter::TBPMCounter(Clock clock, QString decimalSeparator)
    : m_clock(std::move(clock)), m_separator(std::move(decimalSeparator))
{
    if (!m_clock) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        // std::function needs a copyable callable, so the lambda holds the timer by shared
        // pointer, which also keeps it alive after the constructor.
        m_clock = [timer] { return timer->elapsed(); };
    }
    if (m_separator.isEmpty())
        m_separator = QLocale().decimalPoint();
}

void TBPMCounter::Beat()
{
    if (!m_counting) {
        m_counting = true;
        m_beats = 1;
        m_start = now();
        m_lastTick = m_start;
        return;
    }
    const qint64 elapsed = m_lastTick - m_start;
    if (elapsed <= 0)
        return;
    // m_beats has not yet been raised, so it equals the number of intervals: a second tap 500 ms
    // after the first gives 60 / 0.5 * 1 = 120.
    const double tempo = 60.0 / (double(elapsed) / 1000.0) * m_beats;
    m_tempoText = FormatTempo(tempo, m_separator);
    m_tempo = int(std::nearbyint(tempo)); // the default rounding sends halves to the even one
    ++m_beats;
}

void TBPMCounter::Stop()
{
    // The next Beat starts a new count at one, but the old tempo stays until a later beat replaces
    // it.
    m_counting = false;
}

void TBPMCounter::Clear()
{
    m_counting = false;
    m_beats = 0;
    m_tempo = 0;
    m_tempoText.clear();
    m_start = 0;
    m_lastTick = 0;
}

void TBPMCounter::Tick()
{
    if (m_counting)
        m_lastTick = now();
}

QString TBPMCounter::ElapsedText() const
{
    const qint64 elapsed = m_lastTick - m_start;
    return QString("%1:%2")
        .arg(elapsed / 60000, 2, 10, QChar('0'))
        .arg((elapsed / 1000) % 60, 2, 10, QChar('0'));
}

QString TBPMCounter::MaskText(QString tempoText)
{
    tempoText.replace(',', '.');
    bool ok = false;
    const double tempo = tempoText.trimmed().toDouble(&ok);
    const double shown = ok ? std::clamp(tempo, 0.0, 999.99) : 0.0;
    // The width of 6 includes the point and both decimals, so 95.5 becomes 095.50.
    return QString::asprintf("%06.2f", shown).replace('.', QLocale().decimalPoint());
}

QString TBPMCounter::GetBPMText() const
{
    return BPMText(m_tempoText, m_separator);
}

QString TBPMCounter::FormatTempo(double tempo, const QString& decimalSeparator)
{
    // Fixed point with two decimals, but no more digits than six significant ones: a tempo of
    // 12345.678 reads 12345.70.
    const int wholeDigits =
        std::abs(tempo) < 1 ? 1 : int(std::floor(std::log10(std::abs(tempo)))) + 1;
    // 123456.7 has six whole digits, which leaves no decimals: it rounds to 123457 and prints as
    // 123457.00.
    const int decimals = std::clamp(kSignificantDigits - wholeDigits, 0, kDecimals);
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(tempo * scale) / scale;
    QString text = QString::number(rounded, 'f', kDecimals);
    return text.replace('.', decimalSeparator);
}

QString TBPMCounter::BPMText(const QString& tempoText, const QString& decimalSeparator)
{
    const int at = tempoText.indexOf(decimalSeparator);
    QString whole = at < 0 ? tempoText : tempoText.left(at);
    const QString fraction = at < 0 ? QString() : tempoText.mid(at + decimalSeparator.size());
    // An empty whole part is left empty; a text without a separator is all whole part, so "95"
    // becomes "095" plus the separator.
    if (whole.size() == 1 || whole.size() == 2)
        whole = whole.rightJustified(3, '0');
    return whole + decimalSeparator + fraction;
}
