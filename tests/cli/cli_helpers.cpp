/*
 * Starts a program, waits up to a minute for it and hands back its exit code and both output
 * streams. The other helpers build on that, one for orvane-cli and one for a Python script that
 * reads tags with mutagen.
 */
#include "cli_helpers.h"

#include <QFile>
#include <QProcess>

ProcessResult runProgram(const QString& program, const QStringList& args,
                         const QString& orvaneHome)
{
    QProcess p;
    // With an empty home the child inherits the test's environment unchanged.
    if (!orvaneHome.isEmpty()) {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("ORVANE_HOME", orvaneHome);
        p.setProcessEnvironment(env);
    }
    p.start(program, args);
    p.waitForFinished(60000);
    // A crash is reported as -1, so it can't pass for a successful run.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

ProcessResult runCli(const QStringList& args, const QString& orvaneHome)
{
    return runProgram(ORVANE_BINARY_DIR "/orvane-cli", args, orvaneHome);
}

QJsonDocument mutagenTags(const QString& file)
{
    const char* script = R"(
import sys, json
from mutagen.mp3 import MP3
from mutagen.id3 import ID3NoHeaderError
m = MP3(sys.argv[1])
out = {"samplerate": m.info.sample_rate, "bitrate": m.info.bitrate // 1000,
       "length": m.info.length, "frames": {}}
if m.tags is not None:
    out["version"] = "2.%d.%d" % (m.tags.version[1], m.tags.version[2])
    for key, f in m.tags.items():
        out["frames"][key] = [str(x) for x in f.text] if hasattr(f, "text") and isinstance(f.text, list) else str(f)
print(json.dumps(out, ensure_ascii=False))
)";
    // After -c and the script, the file arrives as sys.argv[1].
    ProcessResult r = runProgram(pythonWithMutagen(), {"-c", script, file});
    return QJsonDocument::fromJson(r.out);
}
