#pragma once

namespace OVN
{

/** The fixed texts by which the editor names the product: the About panel, the information text, the dump and
    the manual's file name all use them. */
namespace ProductInfo
{
    inline constexpr const char* name = "KX-260";
    inline constexpr const char* version = "3.0.0";
    inline constexpr const char* buildNumber = "332";

    /** The product's folder under a data folder's doc/, where Linux packages install its manual. */
    inline constexpr const char* documentsFolder = "kx-260";
}

/** The maker's web addresses, all in this one place. */
namespace WebAddresses
{
    /** Opened by the banner of the bottom bar. */
    inline constexpr const char* homePage = "https://orvane-audio.example/";

    /** Opened by "Check for Updates...". */
    inline constexpr const char* accountPage = "https://orvane-audio.example/account/";

    /** The manual's download address is this prefix, the product name and "_Manual.pdf". */
    inline constexpr const char* manualDownloadPrefix
        = "https://orvane-audio.example/files/content/products/kx-260/OrvaneAudio_";
}

} // namespace OVN
