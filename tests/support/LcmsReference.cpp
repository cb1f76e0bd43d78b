/*
 * Converts single pixels to sRGB with LittleCMS alone. Each call opens the profile from memory and
 * a built-in sRGB profile, then frees both before it returns.
 */
#include "support/LcmsReference.h"

#include <lcms2.h>

TColor LcmsToSrgb(const std::vector<uint8_t>& profile, const uint8_t* in, uint32_t inFormat) {
    cmsHPROFILE source = cmsOpenProfileFromMem(profile.data(), cmsUInt32Number(profile.size()));
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM t = cmsCreateTransform(source, inFormat, srgb, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
    uint8_t out[3] = {0, 0, 0};
    // If the profile cannot be opened or the transform cannot be built, out keeps its zeros and
    // the result is black.
    if (t) {
        cmsDoTransform(t, in, out, 1);
        cmsDeleteTransform(t);
    }
    cmsCloseProfile(srgb);
    if (source)
        cmsCloseProfile(source);
    return RGBColor(out[0], out[1], out[2]);
}

TColor LcmsRgbToSrgb(const std::vector<uint8_t>& profile, TColor c) {
    const uint8_t in[3] = {ColorRed(c), ColorGreen(c), ColorBlue(c)};
    return LcmsToSrgb(profile, in, TYPE_RGB_8);
}
