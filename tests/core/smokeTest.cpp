/*
 * Runs the built game through a pipe and checks the version line it prints.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

TEST(Smoke, versionPrintsTheGameVersion)
{
    std::FILE* pipe = popen(VANTOREL_BINARY " --version", "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[64] = {};
    std::fgets(buffer, sizeof buffer, pipe);
    pclose(pipe);
    EXPECT_EQ(std::string(buffer), "3.1.0\n");
}
