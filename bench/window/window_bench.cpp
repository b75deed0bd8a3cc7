// The file list window as a user feels it: Add Directories of a folder through the real main
// window and TfrmMP3Explorer (offscreen), until the last row is shown, against reading the same
// files' tags alone (LoadParts) in the same run. Also the longest wait between two paints of the
// window while the files come in, and whether Stop ends the add early.
//
//   orvane_bench_window [--files N[,N...]] (default 5000,50000)
#include "../corpus.h"

#include "app/startup/shipped_resources.h"
#include "app/ui/frm_main.h"
#include "base/log/app_log.h"
#include "player/player_control.h"
#include "base/settings/reg_object.h"
#include "base/ui/frm_progress_form.h"
#include "base/ui/progress_service.h"
#include "explorer/ui/explorer_dialogs.h"
#include "explorer/ui/frm_mp3_explorer.h"
#include "explorer/ui/mp3_list_view.h"
#include "tags/mp3/mp3_object.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {

// Answers "Add Directories" with the corpus folder, everything else as a user who cancels.
class CorpusDialogs : public ExplorerDialogs
{
public:
    explicit CorpusDialogs(QString folder) : m_folder(std::move(folder)) {}
    bool RunDirAdd(QWidget*, DirAddOptions& options) override
    {
        options.rootFolder = m_folder;
        options.mask = "*.mp3";
        options.ignoreTags = true;
        options.recursive = true;
        return true;
    }
    QMessageBox::StandardButton Ask(QWidget*, const QString&, QMessageBox::StandardButtons) override
    {
        return QMessageBox::No;
    }
    void Inform(QWidget*, const QString&) override {}
    void ShowError(QWidget*, const QString&) override {}

private:
    QString m_folder;
};

// Times the paints of every widget of the program.
class PaintClock : public QObject
{
public:
    PaintClock() { qApp->installEventFilter(this); m_clock.start(); }
    ~PaintClock() override { qApp->removeEventFilter(this); }
    void restart() { m_last = 0; m_longest = 0; m_paints = 0; m_clock.restart(); }
    qint64 longestGap() const { return std::max(m_longest, m_clock.elapsed() - m_last); }
    int paints() const { return m_paints; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const qint64 now = m_clock.elapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
            ++m_paints;
        }
        return false;
    }

private:
    QElapsedTimer m_clock;
    qint64 m_last = 0, m_longest = 0;
    int m_paints = 0;
};

struct WindowRun {
    double seconds = 0;
    int rows = 0;
    qint64 longestGap = 0;
    int paints = 0;
};

std::vector<std::string> parseCounts(int argc, char** argv)
{
    std::string text = "5000,50000";
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--files") == 0)
            text = argv[i + 1];
    std::vector<std::string> counts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        counts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return counts;
}

// One Add Directories in a fresh file list window of a running main window; with stopAfterMs,
// the progress window's stop is pressed that long after the add began.
WindowRun addDirectory(const QString& folder, int stopAfterMs = -1)
{
    AppLog log;
    TRegObject settings;
    ChildWindowFactory factory;
    factory.createFileList = [&settings, &folder](MainServices& services) -> QWidget* {
        auto* window = new TfrmMP3Explorer(services, settings);
        window->SetDialogs(std::make_unique<CorpusDialogs>(folder));
        return window;
    };
    TfrmMain main(settings, log, nullptr, std::move(factory));
    main.resize(1280, 900);
    main.show();
    QMdiSubWindow* sub = main.actNewMP3EExecute();
    auto* explorer = qobject_cast<TfrmMP3Explorer*>(sub->widget());
    sub->showMaximized();
    QApplication::processEvents();

    PaintClock clock;
    if (stopAfterMs >= 0)
        QTimer::singleShot(stopAfterMs, [&main] {
            if (main.Progress().Exists())
                if (auto* stop = main.Progress().Form()->findChild<QAbstractButton*>())
                    stop->click();
        });
    QElapsedTimer timer;
    timer.start();
    clock.restart();
    explorer->Actions().actAddDir->trigger();
    // The last row on the screen.
    explorer->mp3listviewMPE->scrollToBottom();
    explorer->mp3listviewMPE->viewport()->repaint();
    WindowRun run;
    run.seconds = double(timer.nsecsElapsed()) / 1e9;
    run.rows = explorer->mp3listviewMPE->RowCount();
    run.longestGap = clock.longestGap();
    run.paints = clock.paints();
    return run;
}

double loadPartsSeconds(const std::vector<std::string>& files)
{
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        std::size_t checksum = 0;
        for (const auto& f : files) {
            TMP3Object mp3;
            mp3.LoadParts(f, true, true, true);
            checksum += static_cast<std::size_t>(mp3.MPEG().Bitrate());
        }
        best = std::min(best, double(timer.nsecsElapsed()) / 1e9);
        if (checksum == 0)
            std::fprintf(stderr, "no file was read\n");
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("ORVANE_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    // The help, skin and templates a first start copies into the home.
    InstallShippedResources(ORVANE_SOURCE_DIR "/resources/", home.path());
    for (const std::string& countText : parseCounts(argc, argv)) {
        CorpusOptions options;
        options.files = std::stoul(countText);
        QTemporaryDir disk;
        const std::vector<std::string> files = makeCorpus(disk.path().toStdString(), options);
        warmCache(files);
        const QString folder = disk.path() + "/";
        addDirectory(folder); // warms the window's own caches (fonts, skin)
        const double load = loadPartsSeconds(files);
        WindowRun best;
        best.seconds = 1e9;
        for (int i = 0; i < 3; ++i) {
            const WindowRun run = addDirectory(folder);
            if (run.seconds < best.seconds)
                best = run;
        }
        const WindowRun stopped = addDirectory(folder, int(best.seconds * 1000 / 2));
        std::printf("window add: %zu files, LoadParts alone %.3f s, Add Directories in the "
                    "window %.3f s (%d rows), ratio %.2f (target < 2); longest wait between "
                    "paints %lld ms (target <= 100), %d paints; Stop halfway through "
                    "kept %d rows\n",
                    files.size(), load, best.seconds, best.rows, best.seconds / load,
                    static_cast<long long>(best.longestGap), best.paints, stopped.rows);
        std::fflush(stdout);
    }
    return 0;
}
