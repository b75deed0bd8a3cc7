#include <QCoreApplication>

#include <cstdio>
#include <cstring>

namespace {

void printUsage()
{
    std::printf("Usage: orvane-cli [--help] [--version] <command> [options]\n"
                "\n"
                "Orvane's tag and catalogue logic from the command line.\n"
                "\n"
                "Options:\n"
                "  --help      show this text\n"
                "  --version   print the version\n");
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("Orvane");
    QCoreApplication::setApplicationVersion(ORVANE_VERSION);
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        printUsage();
        return argc < 2 ? 2 : 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("orvane-cli %s\n", ORVANE_VERSION);
        return 0;
    }
    std::fprintf(stderr, "orvane-cli: unknown command '%s' (try --help)\n", argv[1]);
    return 2;
}
