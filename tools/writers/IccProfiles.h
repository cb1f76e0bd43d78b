#pragma once
// ICC colour profiles made with LittleCMS, for the sample pictures, the tests and the fuzz seeds.

#include "pictures/FastDib.h"

#include <cstdint>
#include <vector>

// sRGB as LittleCMS builds it.
std::vector<uint8_t> SrgbProfile();
// Adobe RGB (1998): wider greens, a plain gamma of 563/256, white D65.
std::vector<uint8_t> AdobeRgbProfile();
// Display P3: the wide gamut of phone screens and cameras, with sRGB's tone curve.
std::vector<uint8_t> DisplayP3Profile();
// sRGB's primaries and white with sRGB's tone curve raised to another exponent (2.4 is sRGB's
// own): a profile that converts close to, but not quite like, sRGB.
std::vector<uint8_t> SrgbCurveProfile(double exponent);
// sRGB with its red and green primaries exchanged: a pure red of this space is sRGB's green.
std::vector<uint8_t> SwappedRedGreenProfile();
// A gray profile with a plain gamma.
std::vector<uint8_t> GrayGammaProfile(double gamma);
// A CMYK profile whose colours are the plain inverse of RGB under black (c = 1 - r, ..., each
// scaled by 1 - k) in sRGB, then darkened by a quarter: a colour file shows visibly other colours
// with it than without.
std::vector<uint8_t> DarkCmykProfile();

// Brings the sRGB pixels of a 24-bit image into the colour space of profile (what a camera
// writing that profile would store), with the perceptual intent.
void ConvertFromSrgb(TFastDIB& dib, const std::vector<uint8_t>& profile);
