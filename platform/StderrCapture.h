#pragma once
#include <string>
#include <vector>

namespace platform {

// Holds what is written to the process's stderr while it lives, for libraries that print
// there on their own (the sound system's probing does, line after line when no device is
// there), so their words go to our log instead of the player's terminal.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();  // puts stderr back if Lines was never called
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Puts stderr back and gives the non-empty lines written meanwhile.
    std::vector<std::string> Lines();

private:
    int _saved = -1;
    int _read = -1;
};

}  // namespace platform
