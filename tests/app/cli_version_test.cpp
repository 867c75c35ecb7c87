/*
 * Checks that --version prints the program name and build version to stdout, and that --help lists
 * the option.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/cli.h"

namespace lumadrin {
namespace {

TEST(CliVersionTest, VersionPrintsTheProjectVersionToStdout) {
    std::ostringstream out, err;
    EXPECT_EQ(cli::Run({"--version"}, out, err), 0);
    // The macro has to expand to a string literal for this concatenation to compile.
    EXPECT_EQ(out.str(), "lumadrin-cli " LUMADRIN_PROJECT_VERSION "\n");
    EXPECT_EQ(err.str(), "");
}

TEST(CliVersionTest, HelpListsTheVersionOption) {
    std::ostringstream out, err;
    EXPECT_EQ(cli::Run({"--help"}, out, err), 0);
    // The option must start its own line, indented by two spaces.
    EXPECT_NE(out.str().find("\n  --version "), std::string::npos) << out.str();
}

}  // namespace
}  // namespace lumadrin
