#pragma once

#include <cstdint>

namespace OVN
{
/** The key of an embedded resource: h = h * 31 + b over the bytes b of the name, each taken as a signed 8-bit value
    (0x80 to 0xFF count as -128 to -1), modulo 2^32. The tables compare keys only, never the names themselves.

    Pure; any thread.
*/
constexpr std::uint32_t hashResourceName (const char* name) noexcept
{
    std::uint32_t hash = 0;

    for (; *name != 0; ++name)
        hash = hash * 31u + static_cast<std::uint32_t> (static_cast<std::int32_t> (static_cast<signed char> (*name)));

    return hash;
}
} // namespace OVN

/** One case of a table's lookup switch: the entry whose name hashes like the name looked up. It writes the entry's
    byte size to dataSizeInBytes and returns its data, both named constants of the table (name and nameSize). The
    name is written once, so its text and its constants cannot disagree.
*/
#define OVN_RESOURCE_ENTRY(name)                  \
    case ::OVN::hashResourceName (#name):         \
        dataSizeInBytes = name##Size;             \
        return name
