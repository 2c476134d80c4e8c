/*
 * Runs the generator program as a child process with three threads and compares its output file
 * byte for byte with the embedded data. The size is checked first, then the contents, and a
 * mismatch is reported as a float index.
 */
#include "ImpulseResponseSets.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" const float kx260ImpulseResponseData[];

extern char** environ;

namespace
{
/** Runs the generator into a file with a thread count; true when it exits with 0. */
bool runGenerator (const std::string& output, int threads)
{
    const std::string generator = KX260_PLATE_IR_GENERATOR;
    const std::string threadCount = std::to_string (threads);
    // posix_spawn takes non-const pointers and a null-terminated list. The strings behind them
    // must outlive the call.
    std::vector<char*> argv { const_cast<char*> (generator.c_str()), const_cast<char*> (output.c_str()),
                              const_cast<char*> ("--threads"), const_cast<char*> (threadCount.c_str()), nullptr };
    pid_t pid = 0;
    // posix_spawn returns an error number rather than -1, so anything but 0 is a failure.
    if (posix_spawn (&pid, generator.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    // A child killed by a signal fails WIFEXITED and counts as a failed run.
    return waitpid (pid, &status, 0) == pid && WIFEXITED (status) && WEXITSTATUS (status) == 0;
}

std::vector<char> readFile (const std::filesystem::path& path)
{
    std::ifstream in (path, std::ios::binary);
    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}
} // namespace

// The build generated the embedded data; a run with three threads must give the same bytes.
TEST (PlateGenerator, GivesTheSameBytesOnEveryRun)
{
    // The process id keeps test processes running at once from sharing a file.
    const auto path = std::filesystem::temp_directory_path()
                      / ("kx260-plate-ir-" + std::to_string (getpid()) + ".f32");
    ASSERT_TRUE (runGenerator (path.string(), 3));
    const auto bytes = readFile (path);
    // Removed before the comparisons, so a failed size assertion leaves no file behind.
    std::filesystem::remove (path);

    const auto expectedSize = static_cast<std::size_t> (OVN::ir::embeddedFloatCount) * sizeof (float);
    // Must stop here on a mismatch: std::mismatch below reads as many embedded bytes as the file
    // holds.
    ASSERT_EQ (bytes.size(), expectedSize);
    const auto* embedded = reinterpret_cast<const char*> (kx260ImpulseResponseData);
    const auto mismatch = std::mismatch (bytes.begin(), bytes.end(), embedded);
    EXPECT_EQ (mismatch.first, bytes.end()) << "first difference in float "
                                            << (mismatch.first - bytes.begin()) / static_cast<long> (sizeof (float));
}
