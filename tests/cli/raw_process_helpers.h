#pragma once

#include <string>
#include <utility>
#include <vector>

// Runs orvane-cli with arguments as raw bytes (file names need not be valid UTF-8) and extra
// environment variables; stdout and stderr are captured.
struct RawResult {
    bool killed = false; // ended by a signal
    int exitCode = -1;
    std::string out;
    std::string err;
};

RawResult runCliRaw(const std::vector<std::string>& args,
                    const std::vector<std::pair<std::string, std::string>>& env);
// The same for any program.
RawResult runRaw(const std::string& program, const std::vector<std::string>& args,
                 const std::vector<std::pair<std::string, std::string>>& env);
