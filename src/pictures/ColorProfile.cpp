#include "pictures/ColorProfile.h"

#include "pictures/FastDib.h"

#include <lcms2.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

// LittleCMS reports damaged profiles through its log; the game treats them as absent instead.
void IgnoreLcmsError(cmsContext, cmsUInt32Number, const char*) {}

cmsContext LcmsContext() {
    static const cmsContext context = [] {
        cmsSetLogErrorHandler(IgnoreLcmsError);
        return cmsContext(nullptr);
    }();
    return context;
}

struct TProfileCloser {
    void operator()(void* p) const { cmsCloseProfile(p); }
};
using TProfileHandle = std::unique_ptr<void, TProfileCloser>;

struct TTransformDeleter {
    void operator()(void* t) const { cmsDeleteTransform(t); }
};
using TTransformHandle = std::unique_ptr<void, TTransformDeleter>;

cmsUInt32Number InputFormat(TProfilePixels pixels) {
    switch (pixels) {
    case TProfilePixels::Gray:
        return TYPE_GRAY_8;
    case TProfilePixels::Bgr:
        return TYPE_BGR_8;
    case TProfilePixels::Bgrx:
        return TYPE_BGRA_8;
    case TProfilePixels::InvertedCmyk:
        return TYPE_CMYK_8_REV;
    }
    return TYPE_BGR_8;
}

cmsUInt32Number OutputFormat(TProfilePixels pixels) {
    return pixels == TProfilePixels::Bgrx ? TYPE_BGRA_8 : TYPE_BGR_8;
}

cmsColorSpaceSignature SpaceOf(TProfilePixels pixels) {
    switch (pixels) {
    case TProfilePixels::Gray:
        return cmsSigGrayData;
    case TProfilePixels::InvertedCmyk:
        return cmsSigCmykData;
    default:
        return cmsSigRgbData;
    }
}

size_t InputBytes(TProfilePixels pixels) {
    switch (pixels) {
    case TProfilePixels::Gray:
        return 1;
    case TProfilePixels::Bgr:
        return 3;
    default:
        return 4;
    }
}

// Whether the transform leaves every colour of a grid (and every gray level) within one level
// of itself: such a profile describes sRGB, however it was written.
bool ConvertsLikeSrgb(cmsHTRANSFORM transform, TProfilePixels pixels) {
    if (pixels == TProfilePixels::InvertedCmyk)
        return false;
    std::vector<uint8_t> in, expected;
    auto add = [&](uint8_t b, uint8_t g, uint8_t r) {
        if (pixels == TProfilePixels::Gray) {
            in.push_back(b);
        } else {
            in.insert(in.end(), {b, g, r});
            if (pixels == TProfilePixels::Bgrx)
                in.push_back(0);
        }
        expected.insert(expected.end(), {b, g, r});
    };
    for (int v = 0; v < 256; ++v)
        add(uint8_t(v), uint8_t(v), uint8_t(v));
    if (pixels != TProfilePixels::Gray) {
        constexpr int kSteps = 17; // 0, 16, ..., 240, 255
        for (int b = 0; b < kSteps; ++b)
            for (int g = 0; g < kSteps; ++g)
                for (int r = 0; r < kSteps; ++r) {
                    auto level = [](int i) { return uint8_t(std::min(255, i * 16)); };
                    add(level(b), level(g), level(r));
                }
    }
    const size_t count = expected.size() / 3;
    const size_t outBytes = pixels == TProfilePixels::Bgrx ? 4 : 3;
    std::vector<uint8_t> out(count * outBytes);
    cmsDoTransform(transform, in.data(), out.data(), cmsUInt32Number(count));
    for (size_t i = 0; i < count; ++i)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(out[i * outBytes + c]) - int(expected[i * 3 + c])) > 1)
                return false;
    return true;
}

} // namespace

TColorConversion::TColorConversion(void* transform, TProfilePixels pixels)
    : FTransform(transform), FPixels(pixels) {}

TColorConversion::~TColorConversion() {
    cmsDeleteTransform(FTransform);
}

std::shared_ptr<const TColorConversion> TColorConversion::FromIcc(const uint8_t* icc, size_t size,
                                                                  TProfilePixels pixels) {
    if (icc == nullptr || size == 0 || size > 0xFFFFFFFFu)
        return nullptr;
    const cmsContext context = LcmsContext();
    const TProfileHandle source(cmsOpenProfileFromMemTHR(context, icc, cmsUInt32Number(size)));
    if (!source || cmsGetColorSpace(source.get()) != SpaceOf(pixels))
        return nullptr;
    const TProfileHandle srgb(cmsCreate_sRGBProfileTHR(context));
    if (!srgb)
        return nullptr;
    // Pixels are converted in place, so no cache of the last colour is kept between calls.
    TTransformHandle transform(cmsCreateTransformTHR(context, source.get(), InputFormat(pixels),
                                                     srgb.get(), OutputFormat(pixels),
                                                     INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE));
    if (!transform || ConvertsLikeSrgb(transform.get(), pixels))
        return nullptr;
    try {
        std::shared_ptr<const TColorConversion> conversion(
            new TColorConversion(transform.get(), pixels));
        transform.release();
        return conversion;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void TColorConversion::Convert(const uint8_t* in, uint8_t* out, size_t count) const {
    // LittleCMS counts pixels in 32 bits.
    constexpr size_t kMaxCall = size_t(1) << 30;
    const size_t inBytes = InputBytes(FPixels);
    const size_t outBytes = FPixels == TProfilePixels::Bgrx ? 4 : 3;
    while (count > 0) {
        const size_t n = std::min(count, kMaxCall);
        cmsDoTransform(FTransform, in, out, cmsUInt32Number(n));
        in += n * inBytes;
        out += n * outBytes;
        count -= n;
    }
}

void TColorConversion::ConvertImage(TFastDIB& dib) const {
    if (dib.IsEmpty())
        return;
    const int stride = dib.BytesPerLine();
    cmsDoTransformLineStride(FTransform, dib.Bits(), dib.Bits(), cmsUInt32Number(dib.Width()),
                             cmsUInt32Number(dib.Height()), cmsUInt32Number(stride),
                             cmsUInt32Number(stride), 0, 0);
}

void TColorConversion::ConvertTable(std::vector<TRGBQuad>& colors) const {
    const size_t inBytes = InputBytes(FPixels);
    std::vector<uint8_t> in(colors.size() * inBytes), out(colors.size() * 4);
    for (size_t i = 0; i < colors.size(); ++i) {
        uint8_t* p = &in[i * inBytes];
        p[0] = colors[i].Blue;
        if (inBytes >= 3) {
            p[1] = colors[i].Green;
            p[2] = colors[i].Red;
        }
    }
    Convert(in.data(), out.data(), colors.size());
    const size_t outBytes = FPixels == TProfilePixels::Bgrx ? 4 : 3;
    for (size_t i = 0; i < colors.size(); ++i) {
        colors[i].Blue = out[i * outBytes];
        colors[i].Green = out[i * outBytes + 1];
        colors[i].Red = out[i * outBytes + 2];
    }
}

void ConvertToScreenColors(TFastDIB& dib) {
    const std::shared_ptr<const TColorConversion> conversion = dib.PendingColors();
    if (!conversion)
        return;
    const bool fits = (dib.Bpp() == 24 && conversion->Pixels() == TProfilePixels::Bgr) ||
                      (dib.Bpp() == 32 && conversion->Pixels() == TProfilePixels::Bgrx);
    if (fits)
        conversion->ConvertImage(dib);
    dib.SetPendingColors(nullptr);
}
