#pragma once

#include "FrameworkResourceData.h"

namespace OVN
{
/** The resources that every product editor of the framework shares: the bottom-bar images banner_png and
    settings_png, and the label typeface source_sans_pro_otf. Each is also a named constant in
    OVN::FrameworkResources (banner_png and banner_pngSize, ...).

    Returns the data of the resource whose name hashes like resourceNameUTF8 (see hashResourceName), or nullptr for a
    null or empty name or a name of no entry. dataSizeInBytes is written on every call: the entry's size, else 0.
    The data is static and never changes. Pure; any thread; allocates nothing.
*/
const char* findFrameworkResource (const char* resourceNameUTF8, int& dataSizeInBytes) noexcept;
} // namespace OVN
