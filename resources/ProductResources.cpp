/*
 * Looks up embedded artwork by name: the name is hashed and a switch picks the entry with the same
 * hash.
 */
#include "ProductResources.h"

#include "ResourceNameHash.h"

namespace OVN
{
const char* findProductResource (const char* resourceNameUTF8, int& dataSizeInBytes) noexcept
{
    // Written before any return, so a failed lookup leaves 0 and not the caller's old value.
    dataSizeInBytes = 0;

    if (resourceNameUTF8 == nullptr || *resourceNameUTF8 == 0)
        return nullptr;

    using namespace ProductResources;

    // Two names with one hash would be two equal case labels, which does not compile.
    switch (hashResourceName (resourceNameUTF8))
    {
        // A new image needs its own entry in this list, otherwise its name reaches the default
        // branch and gives null.
        OVN_RESOURCE_ENTRY (About_png);
        OVN_RESOURCE_ENTRY (Background_png);
        OVN_RESOURCE_ENTRY (BackgroundOff_png);
        OVN_RESOURCE_ENTRY (Damper_png);
        OVN_RESOURCE_ENTRY (DamperDec_png);
        OVN_RESOURCE_ENTRY (DamperInc_png);
        OVN_RESOURCE_ENTRY (GainHandle_png);
        OVN_RESOURCE_ENTRY (KnobBig_png);
        OVN_RESOURCE_ENTRY (KnobMaterial_png);
        OVN_RESOURCE_ENTRY (KnobOutput_png);
        OVN_RESOURCE_ENTRY (KnobSmall_png);
        OVN_RESOURCE_ENTRY (LedSlider_png);
        OVN_RESOURCE_ENTRY (Power_png);
        OVN_RESOURCE_ENTRY (VUNeedle_png);
        default:
            return nullptr;
    }
}
} // namespace OVN
