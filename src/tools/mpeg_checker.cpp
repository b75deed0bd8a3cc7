/*
 * Runs the frame chain check over a list of files and renders the results as an HTML page or as
 * JSON. Perform collects the results of CheckMpegStream; the two report functions take such a
 * vector and share no state with the checker. The page relies on the texts a result builds for
 * itself, while the JSON also writes out the measured fields and each problem.
 */
#include "tools/mpeg_checker.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

std::vector<MpegCheckResult> MpegChecker::Perform(BatchProgress& progress) const
{
    std::vector<MpegCheckResult> results;
    const int total = static_cast<int>(m_files.size());
    progress.SetMaximum(total);
    // The stop is asked for before each file, so a file once begun is finished and the results are
    // a prefix of the list: a stop seen before the third file returns two.
    for (int i = 0; i < total && !progress.StopRequested(); ++i) {
        progress.StepFile(i + 1, total);
        results.push_back(CheckMpegStream(m_files[i]));
    }
    return results;
}

QString MpegCheckReportHtml(const std::vector<MpegCheckResult>& results)
{
    QStringList lines = {
        "<html>",
        "<head>",
        "\t<title>Orvane - MPEG Sync check report</title>",
        "\t<meta name=\"generator\" content=\"Orvane v1.4\">",
        "\t<style type=\"text/css\">",
        "\t\tTD{",
        "\t\t\tfont-family: Verdana, Geneva, Arial, Helvetica, sans-serif; font-size: 7.5pt; "
        "color: #666666;",
        "\t\t}",
        "\t\t.stitle{",
        "\t\t\tfont-family: Arial, Helvetica, sans-serif; font-weight: bold; font-size: 12pt; "
        "color: #AAAAAA; background-color: #DDDDDD;",
        "\t\t}",
        "\t\t.stitle2{",
        "\t\t\tfont-family: Arial, Helvetica, sans-serif; font-weight: bold; font-size: 12pt; "
        "color: #AAAAAA;",
        "\t\t}",
        "\t</style>",
        "</head>",
        "<body bgColor=\"white\">",
        "\t<table border=0 cellspacing=1 cellpading=1>",
        "\t<tr>",
        "\t\t<td class=\"stitle\">Filename</td>",
        "\t\t<td class=\"stitle\">Status</td>",
        "\t\t<td class=\"stitle\">Information</td>",
        "\t</tr>",
    };
    for (const MpegCheckResult& r : results) {
        lines << "\t<tr>";
        // A file name may hold "<" or "&": escaped, it cannot change the page.
        lines << "\t\t<td>" + r.file.toHtmlEscaped() + "</td>";
        lines << "\t\t<td>" + r.Status().toHtmlEscaped() + "</td>";
        // Not escaped here: InformationHtml() returns markup and has already escaped the texts
        // inside it, so a second pass would show its line breaks as text.
        lines << "\t\t<td>" + r.InformationHtml() + "</td>";
        lines << "\t</tr>";
    }
    // The count is of results, so after a stop it gives the files checked, not the length of the
    // list.
    lines << "\t<tr>"
          << "\t\t<td class=\"stitle2\" colspan=3>" + QString::number(results.size()) +
                 " file(s) checked.</td>"
          << "\t</tr>"
          << "\t</table>"
          << "</body>"
          << "</html>";
    // join puts CR LF between the lines; the last one needs its own.
    return lines.join("\r\n") + "\r\n";
}

namespace {

// These words are the "kind" values of the JSON, so rewording one changes what scripts read. The
// switch has no default, which lets compilers warn when a Kind is added without a name.
const char* kindName(MpegCheckProblem::Kind kind)
{
    using Kind = MpegCheckProblem::Kind;
    switch (kind) {
    case Kind::NoFrames:
        return "no-frames";
    case Kind::Junk:
        return "junk";
    case Kind::ChainBreak:
        return "chain-break";
    case Kind::TruncatedFrame:
        return "truncated";
    case Kind::TagInStream:
        return "tag-in-stream";
    case Kind::FrameCount:
        return "frame-count";
    }
    return "";
}

} // namespace

QByteArray MpegCheckReportJson(const std::vector<MpegCheckResult>& results)
{
    QJsonArray files;
    for (const MpegCheckResult& r : results) {
        QJsonObject o;
        o["file"] = r.file;
        o["ok"] = r.ok();
        o["status"] = r.Status();
        // An unreadable file has no measurements and carries the error in their place; "problems"
        // is written in both cases.
        if (!r.readable) {
            o["error"] = r.error;
        } else {
            // The casts select QJsonValue's qint64 constructor. std::int64_t may be long, which
            // matches none of its number constructors exactly and would be ambiguous.
            o["size"] = static_cast<qint64>(r.size);
            o["audioStart"] = static_cast<qint64>(r.audioStart);
            o["audioEnd"] = static_cast<qint64>(r.audioEnd);
            o["frames"] = r.frames;
            o["version"] = r.version;
            o["layer"] = r.layer;
            if (!r.vbrKind.isEmpty())
                o["vbrHeader"] = r.vbrKind;
            if (r.vbrFrames)
                o["vbrFrames"] = static_cast<qint64>(*r.vbrFrames);
        }
        QJsonArray problems;
        for (const MpegCheckProblem& p : r.problems)
            problems.append(QJsonObject{{"kind", kindName(p.kind)},
                                        {"offset", static_cast<qint64>(p.offset)},
                                        {"length", static_cast<qint64>(p.length)},
                                        {"text", p.text}});
        o["problems"] = problems;
        files.append(o);
    }
    return QJsonDocument(files).toJson(QJsonDocument::Indented);
}
