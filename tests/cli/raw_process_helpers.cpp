/*
 * Starts a program with byte-exact arguments and a changed environment, waits for it and collects
 * its output. Output goes to temporary files rather than pipes, so a child that prints a lot can't
 * block while the parent waits. Those files are read after the child has ended.
 */
#include "raw_process_helpers.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Reads a descriptor from its start and closes it. The rewind is needed because the child wrote
// through a duplicate that shares the same file offset.
std::string slurp(int fd)
{
    std::string text;
    char buffer[4096];
    ::lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return text;
}

} // namespace

RawResult runCliRaw(const std::vector<std::string>& args,
                    const std::vector<std::pair<std::string, std::string>>& env)
{
    return runRaw(ORVANE_BINARY_DIR "/orvane-cli", args, env);
}

RawResult runRaw(const std::string& program, const std::vector<std::string>& args,
                 const std::vector<std::pair<std::string, std::string>>& env)
{
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool replaced = false;
        // Overridden variables are dropped from the inherited list, so each appears once.
        // Including the = keeps HOME from matching HOMEPAGE.
        for (const auto& [key, value] : env)
            replaced |= entry.rfind(key + "=", 0) == 0;
        if (!replaced)
            envText.push_back(entry);
    }
    for (const auto& [key, value] : env)
        envText.push_back(key + "=" + value);
    // These arrays point into the strings of envText and all, which must be complete before the
    // pointers are taken and must outlive the spawn.
    std::vector<char*> envp, argv;
    for (auto& e : envText)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    char outName[] = "/tmp/orvane-raw-out-XXXXXX", errName[] = "/tmp/orvane-raw-err-XXXXXX";
    // The names are removed straight away; the open descriptors keep the files alive and nothing
    // is left in /tmp.
    int out = ::mkstemp(outName), err = ::mkstemp(errName);
    ::unlink(outName);
    ::unlink(errName);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, err, 2);
    RawResult result;
    pid_t pid = 0;
    // posix_spawn doesn't search PATH, so program must be a path. If it fails, the result keeps
    // exit code -1 and killed stays false.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        result.killed = WIFSIGNALED(status);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = slurp(out);
    result.err = slurp(err);
    return result;
}
