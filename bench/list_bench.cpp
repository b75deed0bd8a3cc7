/*
 * Measures what the list model adds to the cost of reading files, then how it sorts and how much
 * memory it takes with many rows. The same generated files are first loaded alone and then loaded
 * into a model, and the ratio of the two times is printed. A second model is filled with generated
 * texts and needs no files. The temporary folder is removed at the end.
 */
#include "bench_util.h"
#include "corpus.h"

#include "explorer/list_file_reader.h"
#include "explorer/list_layout.h"
#include "explorer/mp3_list_model.h"
#include "tags/mp3/mp3_object.h"

#include <QString>
#include <cstring>
#include <filesystem>
#include <random>

namespace {

// The columns of a new user's file list.
ListLayout defaultLayout()
{
    // Three fixed columns come first, followed by the ones DefaultFileColumns supplies.
    ListLayout layout;
    for (const char* caption : {"Path", "Filename", "Tags"})
        layout.columns.push_back({caption, 100, ColumnAlign::Left});
    for (const QString& caption : DefaultFileColumns())
        layout.columns.push_back({caption, 60, ColumnAlign::Left});
    layout.colours.method = 1;
    return layout;
}

} // namespace

// Adding files to the list against reading them alone, then sorting and memory at many rows.
int runListBench(int argc, char** argv)
{
    CorpusOptions options;
    options.files = std::stoul(bench::option(argc, argv, "--files", "5000"));
    const std::size_t rows = std::stoul(bench::option(argc, argv, "--rows", "50000"));
    const std::string dir = bench::makeTempFolder("list");
    const std::vector<std::string> files = makeCorpus(dir, options);
    std::vector<QString> names;
    for (const auto& f : files)
        names.push_back(QString::fromStdString(f));
    warmCache(files);

    // Both timed loops add to this sum, so their results are used; it also decides the exit code.
    std::size_t checksum = 0;
    const double load = bench::bestSeconds(3, [&] {
        for (const auto& f : files) {
            TMP3Object mp3;
            mp3.LoadParts(f, true, true, true);
            checksum += static_cast<std::size_t>(mp3.MPEG().Bitrate());
        }
    });
    const ListLayout layout = defaultLayout();
    const double add = bench::bestSeconds(3, [&] {
        // A new model in each run starts with no rows, so no run pays for the rows of the one
        // before.
        TMP3ListModel model(TLvMode::lmMP3E);
        model.SetLayout(layout);
        for (const QString& name : names) {
            const int row = model.AppendRow();
            ListFileRead read = ReadListFile(name, 13, TMP3Options{});
            model.FillRow(row, *read.file, name);
        }
        checksum += std::size_t(model.rowCount());
    });
    std::printf("list add: %zu files, LoadParts alone %.3f s, add to list %.3f s, ratio %.2f "
                "(target <= 1.30)\n",
                files.size(), load, add, add / load);

    // Many rows: texts copied from the read files, then sorted by a text and a number column.
    TMP3ListModel model(TLvMode::lmMP3E);
    model.SetLayout(layout);
    // Taken after the file runs, so only growth beyond the peak they reached counts towards the
    // new rows.
    const long before = bench::peakRssKb();
    {
        // The fixed seed repeats the same texts in each run of the program, for example "52 text
        // 3" in column 3.
        std::mt19937 random(7);
        for (std::size_t i = 0; i < rows; ++i) {
            const int row = model.AppendRow();
            for (int column = 0; column < model.columnCount(); ++column)
                model.SetCell(row, column,
                              QString("%1 text %2").arg(random() % 100000).arg(column), false);
        }
    }
    const long after = bench::peakRssKb();
    const int artist = model.ColumnOf("Artist");
    const int size = model.ColumnOf("Size");
    // One run only, since a second would meet rows already in order. The number sort below starts
    // from the order this one leaves.
    const double textSort = bench::bestSeconds(1, [&] { model.sort(artist, Qt::AscendingOrder); });
    const double numberSort = bench::bestSeconds(1, [&] { model.sort(size, Qt::DescendingOrder); });
    std::printf("list rows: %zu rows x %d columns, sort by text %.3f s, by number %.3f s, "
                "about %.0f bytes per row\n",
                rows, model.columnCount(), textSort, numberSort,
                after > before ? double(after - before) * 1024.0 / double(rows) : 0.0);
    std::filesystem::remove_all(dir);
    // With --files 0 neither loop adds anything, so the sum is zero and the result is 1.
    return checksum == 0 ? 1 : 0;
}
