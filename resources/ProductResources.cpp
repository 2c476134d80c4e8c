#include "ProductResources.h"

#include "ResourceNameHash.h"

namespace OVN
{
const char* findProductResource (const char* resourceNameUTF8, int& dataSizeInBytes) noexcept
{
    dataSizeInBytes = 0;

    if (resourceNameUTF8 == nullptr || *resourceNameUTF8 == 0)
        return nullptr;

    using namespace ProductResources;

    // Two names with one hash would be two equal case labels, which does not compile.
    switch (hashResourceName (resourceNameUTF8))
    {
        case hashResourceName ("About_png"):         dataSizeInBytes = About_pngSize;         return About_png;
        case hashResourceName ("Background_png"):    dataSizeInBytes = Background_pngSize;    return Background_png;
        case hashResourceName ("BackgroundOff_png"): dataSizeInBytes = BackgroundOff_pngSize; return BackgroundOff_png;
        case hashResourceName ("Damper_png"):        dataSizeInBytes = Damper_pngSize;        return Damper_png;
        case hashResourceName ("DamperDec_png"):     dataSizeInBytes = DamperDec_pngSize;     return DamperDec_png;
        case hashResourceName ("DamperInc_png"):     dataSizeInBytes = DamperInc_pngSize;     return DamperInc_png;
        case hashResourceName ("GainHandle_png"):    dataSizeInBytes = GainHandle_pngSize;    return GainHandle_png;
        case hashResourceName ("KnobBig_png"):       dataSizeInBytes = KnobBig_pngSize;       return KnobBig_png;
        case hashResourceName ("KnobMaterial_png"):  dataSizeInBytes = KnobMaterial_pngSize;  return KnobMaterial_png;
        case hashResourceName ("KnobOutput_png"):    dataSizeInBytes = KnobOutput_pngSize;    return KnobOutput_png;
        case hashResourceName ("KnobSmall_png"):     dataSizeInBytes = KnobSmall_pngSize;     return KnobSmall_png;
        case hashResourceName ("LedSlider_png"):     dataSizeInBytes = LedSlider_pngSize;     return LedSlider_png;
        case hashResourceName ("Power_png"):         dataSizeInBytes = Power_pngSize;         return Power_png;
        case hashResourceName ("VUNeedle_png"):      dataSizeInBytes = VUNeedle_pngSize;      return VUNeedle_png;
        default:                                     return nullptr;
    }
}
} // namespace OVN
