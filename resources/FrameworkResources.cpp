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
        case hashResourceName ("banner_png"):          dataSizeInBytes = banner_pngSize;          return banner_png;
        case hashResourceName ("settings_png"):        dataSizeInBytes = settings_pngSize;        return settings_png;
        case hashResourceName ("source_sans_pro_otf"): dataSizeInBytes = source_sans_pro_otfSize; return source_sans_pro_otf;
        default:                                       return nullptr;
    }
}
} // namespace OVN
