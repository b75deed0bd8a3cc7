#include "bench_util.h"
#include "corpus.h"

#include "listmaking/list_source.h"
#include "listmaking/list_writers.h"
#include "tags/mp3/mp3_object.h"

#include <QStringList>
#include <cstdio>
#include <cstring>

namespace {

std::string option(int argc, char** argv, const char* name, const char* fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return argv[i + 1];
    return fallback;
}

PlainTemplate plainTemplate()
{
    PlainTemplate plain;
    plain.header = {"Songs"};
    plain.rows = {{"Current Track", "", ". "}, {"Artist", ". ", ""}, {"Title", " - ", ""},
                  {"Album", " [", "]"}, {"Song Length", " (", ")"}, {"Bitrate (incl. kBPS)", ", ", ""}};
    return plain;
}

HtmlTemplate htmlTemplate()
{
    HtmlTemplate html;
    html.classes = DefaultCssClasses();
    for (const char* field : {"Current Track", "Artist", "Title", "Album", "Song Length", "Genre"})
        html.rows.append({field, "Default", "", "", field});
    return html;
}

} // namespace

// A text and an HTML list of files from disk against reading the same files alone.
int runMakelistBench(int argc, char** argv)
{
    CorpusOptions options;
    options.files = std::stoul(option(argc, argv, "--files", "10000"));
    const std::string dir = bench::makeTempFolder("makelist");
    const std::vector<std::string> files = makeCorpus(dir, options);
    QStringList names;
    for (const auto& f : files)
        names.append(QString::fromStdString(f));
    warmCache(files);

    std::size_t checksum = 0;
    const double read = bench::bestSeconds(3, [&] {
        for (const auto& f : files) {
            TMP3Object mp3;
            mp3.LoadFromFile(f, true);
            checksum += mp3.GetArtist().size();
        }
    });
    SilentProgress progress;
    const QString out = QString::fromStdString(dir) + "/list";
    const double plain = bench::bestSeconds(3, [&] {
        FileListSource source(names, TMP3Options{});
        checksum += WritePlainList(out + ".txt", source, plainTemplate(), progress).ok();
    });
    const double html = bench::bestSeconds(3, [&] {
        FileListSource source(names, TMP3Options{});
        checksum += WriteHtmlPage(out + ".html", source, htmlTemplate(), progress).ok();
    });
    std::printf("makelist: %zu files, reading alone %.3f s, plain list %.3f s (ratio %.2f), "
                "HTML page %.3f s (ratio %.2f) (target <= 1.30)\n",
                files.size(), read, plain, plain / read, html, html / read);
    std::printf("(checksum %zu)\n", checksum);
    return 0;
}
