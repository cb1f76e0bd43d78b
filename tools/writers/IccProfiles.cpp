/*
 * Builds ICC profiles in memory with LittleCMS and converts 24-bit images into them. Each
 * LittleCMS profile and curve is held in a unique_ptr whose deleter frees it. Every finished
 * profile goes through Save to become bytes, and the RGB variants share one builder that takes
 * primaries and a single tone curve for all three channels.
 */
#include "writers/IccProfiles.h"

#include <lcms2.h>

#include <memory>
#include <stdexcept>

namespace {

struct TProfileCloser {
    void operator()(void* p) const { cmsCloseProfile(p); }
};
using TProfileHandle = std::unique_ptr<void, TProfileCloser>;

struct TCurveFree {
    void operator()(cmsToneCurve* c) const { cmsFreeToneCurve(c); }
};
using TCurveHandle = std::unique_ptr<cmsToneCurve, TCurveFree>;

std::vector<uint8_t> Save(const TProfileHandle& profile) {
    // A null profile means its creator failed, and it ends in runtime_error before any saving is
    // tried.
    if (!profile)
        throw std::runtime_error("LittleCMS could not build the profile");
    // Saving takes two passes: with a null buffer LittleCMS reports only the size, then the second
    // call fills a buffer of exactly that size.
    cmsUInt32Number size = 0;
    if (!cmsSaveProfileToMem(profile.get(), nullptr, &size))
        throw std::runtime_error("LittleCMS could not size the profile");
    std::vector<uint8_t> bytes(size);
    if (!cmsSaveProfileToMem(profile.get(), bytes.data(), &size))
        throw std::runtime_error("LittleCMS could not write the profile");
    return bytes;
}

TCurveHandle SrgbCurve() {
    // Parametric type 4 gives Y = (aX + b)^g at or above X = d and Y = cX below it, with g = 2.4,
    // a = 1/1.055, b = 0.055/1.055, c = 1/12.92 and d = 0.04045.
    const cmsFloat64Number params[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    return TCurveHandle(cmsBuildParametricToneCurve(nullptr, 4, params));
}

std::vector<uint8_t> RgbProfile(const cmsCIExyYTRIPLE& primaries, cmsToneCurve* curve) {
    cmsCIExyY d65;
    // The white point comes from a 6504 K colour temperature, the D65 white used by each RGB
    // profile this builder makes.
    cmsWhitePointFromTemp(&d65, 6504);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    return Save(TProfileHandle(cmsCreateRGBProfile(&d65, &primaries, curves)));
}

// CMYK (0 = no ink) to Lab through sRGB, for the CLUT of DarkCmykProfile.
cmsInt32Number SampleDarkCmyk(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) {
    auto* toLab = static_cast<cmsHTRANSFORM>(cargo);
    // Inputs run from 0 to 65535, with 0 meaning no ink, and k is the light that black leaves.
    // With no ink, each rgb value is 0.75 * 65535 + 0.5, truncated to 49151; with full black every
    // value is 0, whatever the colours.
    const double k = 1.0 - in[3] / 65535.0;
    cmsUInt16Number rgb[3];
    for (int i = 0; i < 3; ++i)
        rgb[i] = cmsUInt16Number((1.0 - in[i] / 65535.0) * k * 0.75 * 65535.0 + 0.5);
    cmsDoTransform(toLab, rgb, out, 1);
    return TRUE;
}

} // namespace

std::vector<uint8_t> SrgbProfile() {
    return Save(TProfileHandle(cmsCreate_sRGBProfile()));
}

std::vector<uint8_t> AdobeRgbProfile() {
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}};
    const TCurveHandle gamma(cmsBuildGamma(nullptr, 563.0 / 256.0));
    return RgbProfile(primaries, gamma.get());
}

std::vector<uint8_t> DisplayP3Profile() {
    const cmsCIExyYTRIPLE primaries = {{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}};
    // The temporary curve lives until the end of this full expression, so it is freed only after
    // RgbProfile has returned.
    return RgbProfile(primaries, SrgbCurve().get());
}

std::vector<uint8_t> SrgbCurveProfile(double exponent) {
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}};
    const cmsFloat64Number params[5] = {exponent, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    const TCurveHandle curve(cmsBuildParametricToneCurve(nullptr, 4, params));
    return RgbProfile(primaries, curve.get());
}

std::vector<uint8_t> SwappedRedGreenProfile() {
    const cmsCIExyYTRIPLE primaries = {{0.30, 0.60, 1}, {0.64, 0.33, 1}, {0.15, 0.06, 1}};
    return RgbProfile(primaries, SrgbCurve().get());
}

std::vector<uint8_t> GrayGammaProfile(double gamma) {
    const TCurveHandle curve(cmsBuildGamma(nullptr, gamma));
    return Save(TProfileHandle(cmsCreateGrayProfile(cmsD50_xyY(), curve.get())));
}

std::vector<uint8_t> DarkCmykProfile() {
    const TProfileHandle srgb(cmsCreate_sRGBProfile());
    const TProfileHandle lab(cmsCreateLab4Profile(nullptr));
    cmsHTRANSFORM toLab =
        cmsCreateTransform(srgb.get(), TYPE_RGB_16, lab.get(), TYPE_Lab_16, INTENT_PERCEPTUAL, 0);
    if (!toLab)
        throw std::runtime_error("LittleCMS could not convert to Lab");
    TProfileHandle profile(cmsCreateProfilePlaceholder(nullptr));
    cmsSetProfileVersion(profile.get(), 4.3);
    cmsSetDeviceClass(profile.get(), cmsSigOutputClass);
    cmsSetColorSpace(profile.get(), cmsSigCmykData);
    cmsSetPCS(profile.get(), cmsSigLabData);
    cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, 4, 3);
    // The table has 9 grid points on each of 4 inputs, 9^4 = 6561 nodes, and SampleDarkCmyk fills
    // each one, with the Lab transform as its cargo.
    cmsStage* clut = cmsStageAllocCLut16bit(nullptr, 9, 4, 3, nullptr);
    bool ok = pipeline && clut && cmsStageSampleCLut16bit(clut, SampleDarkCmyk, toLab, 0) &&
              cmsPipelineInsertStage(pipeline, cmsAT_END, clut);
    // Once inserted, the stage belongs to the pipeline; only a stage that never got there is freed
    // here.
    if (!ok && clut)
        cmsStageFree(clut);
    // A version 4 lookup of this shape has curves before and after its table: identities here.
    ok = ok &&
         cmsPipelineInsertStage(pipeline, cmsAT_BEGIN,
                                cmsStageAllocToneCurves(nullptr, 4, nullptr)) &&
         cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
    ok = ok && cmsWriteTag(profile.get(), cmsSigAToB0Tag, pipeline);
    // cmsWriteTag stores its own copy of the pipeline, so the pipeline is freed whether or not the
    // write succeeded. The transform is deleted before the throw for the same reason.
    if (pipeline)
        cmsPipelineFree(pipeline);
    cmsDeleteTransform(toLab);
    if (!ok)
        throw std::runtime_error("LittleCMS could not build the CMYK profile");
    cmsMLU* description = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(description, "en", "US", "Dark CMYK");
    cmsWriteTag(profile.get(), cmsSigProfileDescriptionTag, description);
    cmsMLUfree(description);
    return Save(profile);
}

void ConvertFromSrgb(TFastDIB& dib, const std::vector<uint8_t>& profile) {
    if (dib.Bpp() != 24)
        throw std::invalid_argument("ConvertFromSrgb needs a 24-bit image");
    const TProfileHandle srgb(cmsCreate_sRGBProfile());
    const TProfileHandle target(
        cmsOpenProfileFromMem(profile.data(), cmsUInt32Number(profile.size())));
    // Both sides are 8-bit BGR, so the pixels convert in place, one row of Width pixels at a time.
    // A profile that LittleCMS cannot open or transform into gives no transform and ends in the
    // same error.
    cmsHTRANSFORM t = target ? cmsCreateTransform(srgb.get(), TYPE_BGR_8, target.get(), TYPE_BGR_8,
                                                  INTENT_PERCEPTUAL, 0)
                             : nullptr;
    if (!t)
        throw std::runtime_error("LittleCMS could not convert into the profile");
    for (int y = 0; y < dib.Height(); ++y)
        cmsDoTransform(t, dib.Scanline(y), dib.Scanline(y), cmsUInt32Number(dib.Width()));
    cmsDeleteTransform(t);
}
