#pragma once
// What LittleCMS itself makes of a colour, without the game's code: the reference the tests
// hold the game's colour conversion to.

#include "core/Types.h"

#include <cstdint>
#include <vector>

// One pixel in LittleCMS's format inFormat (TYPE_RGB_8, TYPE_GRAY_8, TYPE_CMYK_8_REV, …)
// converted from profile to sRGB with the perceptual intent; black if LittleCMS cannot.
TColor LcmsToSrgb(const std::vector<uint8_t>& profile, const uint8_t* in, uint32_t inFormat);
// A colour of the profile's RGB space converted to sRGB.
TColor LcmsRgbToSrgb(const std::vector<uint8_t>& profile, TColor c);
