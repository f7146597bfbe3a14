// The main of a fuzzer built without libFuzzer: feeds every file of the directories named on
// the command line, in name order, once to the fuzzer's input function. A check that fails
// aborts the run; the last input named on the output is the one that failed.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> inputs_in(const std::filesystem::path& directory)
{
    std::vector<std::filesystem::path> inputs;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        if (entry.is_regular_file())
            inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

std::vector<std::uint8_t> bytes_of(const std::filesystem::path& input)
{
    std::ifstream file(input, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace

int main(int argument_count, char** arguments)
{
    std::size_t replayed = 0;
    for (int argument = 1; argument < argument_count; ++argument) {
        for (const std::filesystem::path& input : inputs_in(arguments[argument])) {
            std::printf("%s\n", input.filename().c_str());
            std::fflush(stdout);
            std::vector<std::uint8_t> bytes = bytes_of(input);
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            ++replayed;
        }
    }
    std::printf("%zu inputs replayed\n", replayed);
    // A corpus that holds nothing tests nothing.
    return replayed > 0 ? 0 : 1;
}
