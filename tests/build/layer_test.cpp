// The floors of the code, read from its includes: tags -> base -> tagging -> the subsystems'
// logic -> ui/ folders, with app/ and cli/ as roofs that nothing includes.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// Base and its ui/ folder are separate floors because tagging and the subsystems' logic may use
// base/ but not base/ui/. Unknown takes any top folder that floorOf does not recognise.
enum class Floor { Tags, Base, BaseUi, Tagging, Logic, Ui, App, Cli, Unknown };

const QStringList kSubsystems = {"catalogue", "explorer", "tools", "wizards", "listmaking",
                                 "player"};

// Works on a file's path relative to the root as well as on the text between an include's quotes,
// since both start with the top folder. "base/ui/frm_progress_form.h" gives BaseUi and
// "explorer/list_sort.h" gives Logic. Only base/ and the subsystems are split by ui/; a ui/ folder
// under tagging/ would still count as Tagging.
Floor floorOf(const QString& path)
{
    const QString top = path.section('/', 0, 0);
    const bool ui = path.contains("/ui/");
    if (top == "tags")
        return Floor::Tags;
    if (top == "base")
        return ui ? Floor::BaseUi : Floor::Base;
    if (top == "tagging")
        return Floor::Tagging;
    if (top == "app")
        return Floor::App;
    if (top == "cli")
        return Floor::Cli;
    if (kSubsystems.contains(top))
        return ui ? Floor::Ui : Floor::Logic;
    return Floor::Unknown;
}

// Why a file on one floor may not include a file on another; empty when it may.
QString breach(Floor from, Floor to)
{
    // The two roof checks must come before the switch: its default branch lets a Ui file include
    // anything, so explorer/ui/ including app/ would otherwise pass.
    if (to == Floor::App && from != Floor::App)
        return "nothing outside app/ includes app/";
    if (to == Floor::Cli && from != Floor::Cli)
        return "nothing outside cli/ includes cli/";
    // The lower floors name what they allow, so an Unknown target is a breach for them. Logic
    // names what it forbids, so an Unknown target passes there.
    switch (from) {
    case Floor::Tags:
        return to == Floor::Tags ? QString() : "tags/ includes only tags/";
    case Floor::Base:
        return to == Floor::Tags || to == Floor::Base ? QString()
                                                      : "base/ includes only tags/ and base/";
    case Floor::BaseUi:
        return to == Floor::Tags || to == Floor::Base || to == Floor::BaseUi
                   ? QString()
                   : "base/ui/ includes only tags/ and base/";
    case Floor::Tagging:
        return to == Floor::Tags || to == Floor::Base || to == Floor::Tagging
                   ? QString()
                   : "tagging/ includes only tags/, base/ (no ui/) and tagging/";
    // Another subsystem's logic is allowed, which is why explorer/list_sort.h included from
    // player/ is no breach.
    case Floor::Logic:
        return to == Floor::Ui || to == Floor::BaseUi ? "logic never includes a ui/ folder"
                                                      : QString();
    // Ui, App, Cli and Unknown files may include whatever got past the roof checks.
    default:
        return {};
    }
}

// Every include against the floors under root, as "file:line: include (why)".
QStringList layerBreaches(const QString& root)
{
    // Matches only the quoted form, so system and Qt headers in angle brackets are ignored. Group
    // 1 is the path between the quotes.
    static const QRegularExpression include(R"re(^\s*#\s*include\s+"([^"]+)")re");
    QStringList found;
    QDirIterator it(root, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = QDir(root).relativeFilePath(file);
        const Floor from = floorOf(relative);
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            continue;
        QTextStream text(&in);
        // The counter is stepped in the loop header so that lines skipped by continue still count,
        // and the reported number is the one an editor shows.
        for (int line = 1; !text.atEnd(); ++line) {
            const auto match = include.match(text.readLine());
            // Without the slash test a plain "x.h" would come out as Unknown and be reported for
            // files in tags/, base/ and tagging/.
            if (!match.hasMatch() || !match.captured(1).contains('/'))
                continue; // includes beside the file stay on its floor
            const QString why = breach(from, floorOf(match.captured(1)));
            if (!why.isEmpty())
                found.append(QString("%1:%2: %3 (%4)").arg(relative).arg(line).arg(match.captured(1),
                                                                                   why));
        }
    }
    found.sort();
    return found;
}

} // namespace

TEST(Layers, NoIncludeGoesAgainstTheFloors)
{
    const QStringList breaches = layerBreaches(ORVANE_SOURCE_DIR "/src");
    EXPECT_TRUE(breaches.isEmpty()) << breaches.join("\n").toStdString();
}

TEST(Layers, PlantedBadIncludesAreNamedByFileAndLine)
{
    QTemporaryDir dir;
    const auto plant = [&](const QString& file, const QString& text) {
        // QFile does not create missing folders, so the parent path is made first.
        QDir().mkpath(QFileInfo(dir.filePath(file)).path());
        QFile out(dir.filePath(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text.toUtf8());
    };
    plant("tags/a.h", "#pragma once\n#include \"base/files/local_path.h\"\n");
    plant("base/b.cpp", "#include \"tagging/tag_commit.h\"\n");
    plant("tagging/c.cpp", "#include \"base/ui/frm_progress_form.h\"\n");
    plant("catalogue/d.cpp", "#include <QString>\n#include \"catalogue/ui/x.h\"\n");
    // Here and in player/f.cpp the first include is a breach and the second is allowed, so the
    // expected list also shows that permitted includes stay unreported.
    plant("explorer/ui/e.cpp", "#include \"app/ui/frm_main.h\"\n#include \"tagging/t.h\"\n");
    plant("player/f.cpp", "#include \"cli/cli_output.h\"\n#include \"explorer/list_sort.h\"\n");
    const QStringList expected = {
        "base/b.cpp:1: tagging/tag_commit.h (base/ includes only tags/ and base/)",
        "catalogue/d.cpp:2: catalogue/ui/x.h (logic never includes a ui/ folder)",
        "explorer/ui/e.cpp:1: app/ui/frm_main.h (nothing outside app/ includes app/)",
        "player/f.cpp:1: cli/cli_output.h (nothing outside cli/ includes cli/)",
        "tagging/c.cpp:1: base/ui/frm_progress_form.h (tagging/ includes only tags/, base/ (no "
        "ui/) and tagging/)",
        "tags/a.h:2: base/files/local_path.h (tags/ includes only tags/)",
    };
    EXPECT_EQ(layerBreaches(dir.path()), expected);
}
