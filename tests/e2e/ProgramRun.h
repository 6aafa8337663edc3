#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// A finished run of a program: its exit code and everything it wrote.
struct ProgramResult {
    int exitCode = -1;
    std::string output;   // stdout and stderr together
};

// Runs `program` with `args` to its end, with the environment changes given (an empty value
// removes the variable), and gives up after `timeoutSeconds` (exit code -1).
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& environment = {}, int timeoutSeconds = 60);
