// Runs every file below the given folders (or the given files) through the
// named target's fuzz entry point once, so that the ordinary test build
// replays the seed corpora: fuzz_replay <target> <corpus>...
#include "fuzz/FuzzReplay.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// The registry is a function-local static, so registrations made while other translation units are
// initialised find it constructed whatever the order of initialisation; being a std::map, usage
// lists the targets sorted by name.
std::map<std::string, FuzzEntry>& fuzzEntries()
{
    static std::map<std::string, FuzzEntry> entries;
    return entries;
}

// The whole file goes to the entry in one call; a file that cannot be opened yields no bytes and
// still runs, with size 0, and is counted.
void runFile(FuzzEntry entry, const std::filesystem::path& path, int& count)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++count;
}

// Exit code 2 marks a bad command line, apart from 1 for a missing corpus or an empty replay.
int usage(const char* program)
{
    std::fprintf(stderr, "usage: %s <target> <corpus>...\ntargets:\n", program);
    for (const auto& entry : fuzzEntries())
        std::fprintf(stderr, "  %s\n", entry.first.c_str());
    return 2;
}

} // namespace

// Returns false for a name already registered; the first entry stays.
bool registerFuzzReplay(const char* name, FuzzEntry entry)
{
    return fuzzEntries().emplace(name, entry).second;
}

int main(int argc, char** argv)
{
    const auto found = argc > 1 ? fuzzEntries().find(argv[1]) : fuzzEntries().end();
    if (found == fuzzEntries().end())
        return usage(argv[0]);
    int count = 0;
    for (int i = 2; i < argc; ++i) {
        std::filesystem::path root(argv[i]);
        if (std::filesystem::is_directory(root)) {
            // Walks the whole tree, in an order the filesystem chooses.
            for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
                if (entry.is_regular_file())
                    runFile(found->second, entry.path(), count);
        } else if (std::filesystem::is_regular_file(root)) {
            runFile(found->second, root, count);
        } else {
            // One bad argument stops the run before any later corpus is replayed.
            std::fprintf(stderr, "no such corpus: %s\n", argv[i]);
            return 1;
        }
    }
    std::printf("replayed %d inputs\n", count);
    // Replaying nothing fails, so a run with no corpus arguments or only empty folders does not
    // pass unnoticed.
    return count > 0 ? 0 : 1;
}
