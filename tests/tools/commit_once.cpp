// Commits cached tags into one file the way the windows do (one file, its record beside it,
// its own syncs), for the fault-injection tests: commit_once TARGET ID32 ID31 CACHEFOLDER.
#include "tagging/tag_commit.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fputs("usage: commit_once TARGET ID32 ID31 CACHEFOLDER\n", stderr);
        return 2;
    }
    TagCommitOptions options;
    options.cacheFolder = QString::fromLocal8Bit(argv[4]);
    const TagCommitResult result =
        CommitCachedTags(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                         QString::fromLocal8Bit(argv[3]), options, [](const QString&) { return true; });
    for (const QString& message : result.messages)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    return result.ok ? 0 : 1;
}
