// The code-page guess over short tag texts (the sync benchmark is in sync_bench.cpp).
#include "bench_util.h"

#include "tools/encoding/codepage_detector.h"

#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <cstdio>

namespace {

// Reads the timer in nanoseconds, so runs far below a millisecond still give a usable figure.
double secondsOf(const std::function<void()>& fn)
{
    QElapsedTimer timer;
    timer.start();
    fn();
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int runEncodingBench(int argc, char** argv)
{
    const int count = std::stoi(bench::option(argc, argv, "--texts", "100000"));
    const QStringList samples = {"Группа крови",           "Звезда по имени Солнце",
                                 "Dvořák Slovanské tance", "Μίκης Θεοδωράκης",
                                 "Crème brûlée",           "さくら",
                                 "月亮代表我的心"};
    // Paired with samples by index, so both lists must keep the same length and order.
    const CodePage pages[] = {CodePage::Windows1251, CodePage::Koi8R,  CodePage::Windows1250,
                              CodePage::Windows1253, CodePage::Latin1, CodePage::ShiftJis,
                              CodePage::Gbk};
    // The texts are encoded before the clock starts, so only the guessing is timed. A text its
    // page can't encode becomes an empty byte array.
    QList<QByteArray> texts;
    for (int i = 0; i < samples.size(); ++i)
        texts.append(EncodeText(samples[i], pages[i]).value_or(QByteArray()));
    int guessed = 0;
    const double seconds = secondsOf([&] {
        // Goes round the samples in turn: 100000 texts over 7 samples guess each one 14285 or
        // 14286 times.
        for (int i = 0; i < count; ++i)
            guessed += DetectCodePage(texts[i % texts.size()]).page != CodePage::Latin1;
    });
    std::printf("encoding: %d texts guessed in %.3f s (%.0f texts/s, %d not Latin-1)\n", count,
                seconds, count / seconds, guessed);
    return 0;
}
