#include "tests/support/TestMain.h"

#include <QtTest/private/qtestlog_p.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace testsupport {
namespace {

std::map<std::string, TestMainFunction>& registeredTests()
{
    static std::map<std::string, TestMainFunction> tests;
    return tests;
}

std::string testNameOf(const char* sourcePath)
{
    std::string name = sourcePath;
    name.erase(0, name.find_last_of('/') + 1);
    return name.substr(0, name.rfind('.'));
}

int listTests(const char* program)
{
    std::fprintf(stderr, "usage: %s <test> [QtTest options]\ntests:\n", program);
    for (const auto& entry : registeredTests())
        std::fprintf(stderr, "  %s\n", entry.first.c_str());
    return 2;
}

} // namespace

bool registerTestMain(const char* sourcePath, TestMainFunction run)
{
    return registeredTests().emplace(testNameOf(sourcePath), run).second;
}

int exitStatus(int failures)
{
    if (failures == 0 && QTestLog::skipCount() > 0)
        return SkippedExitCode;
    // So many failures must not read as a skip.
    return failures == SkippedExitCode ? failures + 1 : failures;
}

} // namespace testsupport

// A program of one test runs it without a name; otherwise the first argument
// names the test and the rest goes to QtTest.
int main(int argc, char** argv)
{
    auto& tests = testsupport::registeredTests();
    if (tests.size() == 1 && (argc < 2 || !tests.count(argv[1])))
        return tests.begin()->second(argc, argv);
    if (argc < 2)
        return testsupport::listTests(argv[0]);
    const auto found = tests.find(argv[1]);
    if (found == tests.end())
        return testsupport::listTests(argv[0]);
    std::vector<char*> rest{argv[0]};
    rest.insert(rest.end(), argv + 2, argv + argc);
    rest.push_back(nullptr);
    return found->second(argc - 1, rest.data());
}
