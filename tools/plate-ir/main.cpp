// Generates the plate impulse responses that the engine embeds, as one file of little-endian 32-bit floats.
//
//     kx260_plate_ir <output file> [--threads N]
//
// N = 0 or no option: one thread per core. The bytes do not depend on the thread count.

#include "ResponseLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <thread>

static_assert (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the data file holds little-endian floats as in memory");

namespace
{
int usage()
{
    std::fputs ("usage: kx260_plate_ir <output file> [--threads N]\n", stderr);
    return 2;
}

/** Writes to a temporary file next to the target, then renames it, so that a failed run leaves no file that the
    build would take for finished. */
bool writeFile (const std::string& path, const std::vector<float>& data)
{
    const std::string temporary = path + ".partial";
    std::FILE* file = std::fopen (temporary.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite (data.data(), sizeof (float), data.size(), file) == data.size();
    const bool closed = std::fclose (file) == 0;
    if (written && closed && std::rename (temporary.c_str(), path.c_str()) == 0)
        return true;
    std::remove (temporary.c_str());
    return false;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2 && argc != 4)
        return usage();

    int threads = 0;
    if (argc == 4)
    {
        if (std::strcmp (argv[2], "--threads") != 0)
            return usage();
        char* end = nullptr;
        const long value = std::strtol (argv[3], &end, 10);
        if (*argv[3] == '\0' || *end != '\0' || value < 0 || value > 1024)
            return usage();
        threads = static_cast<int> (value);
    }
    if (threads == 0)
        threads = static_cast<int> (std::max (1u, std::thread::hardware_concurrency()));

    std::vector<float> data;
    try
    {
        data = OVN::plate::generateResponseLibrary (threads);
    }
    catch (const std::exception& e)
    {
        std::fprintf (stderr, "kx260_plate_ir: %s\n", e.what());
        return 1;
    }
    if (! writeFile (argv[1], data))
    {
        std::fprintf (stderr, "kx260_plate_ir: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
