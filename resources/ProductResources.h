#pragma once

#include "ProductResourceData.h"

namespace OVN
{
/** This product's artwork: the backgrounds, the About panel and the film strips of its controls. Each is also a
    named constant in OVN::ProductResources (Background_png and Background_pngSize, ...).

    Returns the data of the resource whose name hashes like resourceNameUTF8 (see hashResourceName), or nullptr for a
    null or empty name or a name of no entry. dataSizeInBytes is written on every call: the entry's size, else 0.
    The data is static and never changes. Pure; any thread; allocates nothing.
*/
const char* findProductResource (const char* resourceNameUTF8, int& dataSizeInBytes) noexcept;
} // namespace OVN
