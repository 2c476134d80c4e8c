#include "FrameworkResources.h"

#include "ResourceNameHash.h"

namespace OVN
{
const char* findFrameworkResource (const char* resourceNameUTF8, int& dataSizeInBytes) noexcept
{
    dataSizeInBytes = 0;

    if (resourceNameUTF8 == nullptr || *resourceNameUTF8 == 0)
        return nullptr;

    using namespace FrameworkResources;

    // Two names with one hash would be two equal case labels, which does not compile.
    switch (hashResourceName (resourceNameUTF8))
    {
        OVN_RESOURCE_ENTRY (banner_png);
        OVN_RESOURCE_ENTRY (settings_png);
        OVN_RESOURCE_ENTRY (source_sans_pro_otf);
        default:
            return nullptr;
    }
}
} // namespace OVN
