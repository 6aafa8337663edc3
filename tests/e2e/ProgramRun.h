#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

// A finished run of a program: its exit code and everything it wrote.
struct ProgramResult {
    int exitCode = -1;
    std::string output;             // stdout and stderr together
    bool stoppedWhenAsked = false;  // stopWhen held while the program still ran
};

// Runs `program` with `args` to its end, with the environment changes given (an empty value
// removes the variable), and gives up after `timeoutSeconds` (exit code -1). `stopWhen`, when
// given, is asked about ten times a second while the program runs; once it holds the program
// is stopped with SIGTERM.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& environment = {}, int timeoutSeconds = 60,
                         const std::function<bool()>& stopWhen = {});
