#pragma once
// What the program is asked on its command line, read before any window or
// display is touched: "--help" and "--version" are answered on standard
// output, as a Linux program answers them, and never taken for file names.
// After "--" every argument is a file, so that a file named "--help" opens.

#include <string>
#include <vector>

namespace ch {

struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion };
    Action action = Action::Run;
    // The files to open, in the order given ("--" left out).
    std::vector<std::string> files;
};

// The arguments after the program's name. The first of "--help" (or "-h")
// and "--version" before any "--" decides; other arguments are files.
CommandLine readCommandLine(const std::vector<std::string>& arguments);

// The texts printed for the two questions, each ending in a line break.
std::string usageText();
std::string versionText();

} // namespace ch
