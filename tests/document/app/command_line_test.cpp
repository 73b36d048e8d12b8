/*
 * Checks that readCommandLine turns the program's arguments into an action and a list of files,
 * where "--help", "-h" and "--version" pick their action and a "--" makes every later argument a
 * file, and that the help and version texts name the program and the running version.
 */
#include "document/app/CommandLine.h"

#include <gtest/gtest.h>

#include "document/app/ProductInfo.h"

namespace ch {
namespace {

TEST(CommandLine, HelpAndVersionAreAnsweredAndNeverOpenedAsFiles)
{
    using Action = CommandLine::Action;
    using Files = std::vector<std::string>;
    struct Case {
        Files arguments;
        Action action;
        Files files;
    };
    // A flag after a file still picks its action and keeps the files before it, as the case with
    // "a.books" and "--help" shows.
    const Case cases[] = {
        {{}, Action::Run, {}},
        {{"a.books", "b.books"}, Action::Run, {"a.books", "b.books"}},
        {{"--help"}, Action::ShowHelp, {}},
        {{"-h"}, Action::ShowHelp, {}},
        {{"--version"}, Action::ShowVersion, {}},
        {{"a.books", "--help"}, Action::ShowHelp, {"a.books"}},
        // After "--" everything is a file, a file named like an option too.
        {{"--", "--help", "-h"}, Action::Run, {"--help", "-h"}},
        {{"a.books", "--", "--version", "--"}, Action::Run, {"a.books", "--version", "--"}},
    };
    // Each case prints its arguments on failure, so a failing row is named in the test output.
    for (const Case& c : cases) {
        const CommandLine line = readCommandLine(c.arguments);
        EXPECT_EQ(line.action, c.action) << testing::PrintToString(c.arguments);
        EXPECT_EQ(line.files, c.files) << testing::PrintToString(c.arguments);
    }
}

TEST(CommandLine, TheAnswersNameTheProgramAndItsVersion)
{
    // rfind with position 0 only matches at the start, so this checks that the usage text begins
    // with that line.
    EXPECT_EQ(usageText().rfind("Usage: countinghouse", 0), 0u) << usageText();
    // The version text must match exactly, trailing newline included.
    EXPECT_EQ(versionText(), "Countinghouse " + std::string(kRunningVersion) + "\n");
}

} // namespace
} // namespace ch
