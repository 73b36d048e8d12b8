/*
 * Turns the program's arguments into one action and a list of files, and supplies the texts
 * printed for help and version.
 */
#include "document/app/CommandLine.h"

#include "document/app/ProductInfo.h"
#include "platform/core/localized_strings.h"
#include "platform/core/message_format.h"

namespace ch {

CommandLine readCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine line;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        // Only the first "--" ends the options; a later "--" is kept as a file name.
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        // Once help or version is chosen, later flags fall through to the files: ["--version",
        // "-h"] gives ShowVersion with files ["-h"].
        if (!optionsEnded && line.action == CommandLine::Action::Run) {
            if (argument == "--help" || argument == "-h") {
                line.action = CommandLine::Action::ShowHelp;
                continue;
            }
            if (argument == "--version") {
                line.action = CommandLine::Action::ShowVersion;
                continue;
            }
        }
        line.files.push_back(argument);
    }
    return line;
}

std::string usageText()
{
    return localized("445") + "\n";
}

std::string versionText()
{
    return formatMessage(localized("446"), {std::string(kRunningVersion)}) + "\n";
}

} // namespace ch
