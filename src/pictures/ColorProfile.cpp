#include "pictures/ColorProfile.h"

#include "pictures/FastDib.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>

namespace {
// Each input channel's share of the three output channels, in linear light of 16 bits, is packed
// into one 64-bit entry: three fields of 21 bits, each biased so that the sum of three shares
// never borrows from or carries into its neighbour.
constexpr int kFieldBits = 21;
constexpr int64_t kShareBias = int64_t(1) << 17;
constexpr uint64_t kFieldMask = (uint64_t(1) << kFieldBits) - 1;
// A summed field in steps of four indexes sRGB's tone curve directly, clipped at both ends.
constexpr int kEncodeSteps = int((3 * 2 * kShareBias) / 4) + 1;
} // namespace

// A matrix-shaper profile's conversion to sRGB by tables: each channel's tone curve to linear
// light, times one matrix from the profile's primaries to sRGB's (both as LittleCMS reads them,
// adapted to the same white), and sRGB's tone curve back. Out-of-gamut colours are clipped, as
// LittleCMS clips them.
struct TMatrixShaperTables {
    // Red, green and blue levels to their packed shares of sRGB's red, green and blue.
    uint64_t Shares[3][256];
    // sRGB's tone curve over summed fields, shared by all.
    const uint8_t* Encode;
};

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

// The colours a conversion is checked on: every gray level and a grid through the cube, as
// blue, green, red.
std::vector<uint8_t> SampleColours(TProfilePixels pixels) {
    std::vector<uint8_t> bgr;
    for (int v = 0; v < 256; ++v)
        bgr.insert(bgr.end(), {uint8_t(v), uint8_t(v), uint8_t(v)});
    if (pixels != TProfilePixels::Gray) {
        constexpr int kSteps = 6; // 0, 51, ..., 255
        auto level = [](int i) { return uint8_t(i * 51); };
        for (int b = 0; b < kSteps; ++b)
            for (int g = 0; g < kSteps; ++g)
                for (int r = 0; r < kSteps; ++r)
                    bgr.insert(bgr.end(), {level(b), level(g), level(r)});
    }
    return bgr;
}

// The samples in the layout the transform takes.
std::vector<uint8_t> SamplesAs(const std::vector<uint8_t>& bgr, TProfilePixels pixels) {
    std::vector<uint8_t> in;
    for (size_t i = 0; i + 2 < bgr.size(); i += 3) {
        if (pixels == TProfilePixels::Gray) {
            in.push_back(bgr[i]);
            continue;
        }
        in.insert(in.end(), {bgr[i], bgr[i + 1], bgr[i + 2]});
        if (pixels == TProfilePixels::Bgrx)
            in.push_back(0);
    }
    return in;
}

size_t OutputBytes(TProfilePixels pixels) {
    return pixels == TProfilePixels::Bgrx ? 4 : 3;
}

// Whether two conversions of the samples (blue, green, red in out's layout) differ by at most
// tolerance levels anywhere.
bool Within(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, size_t bytes,
            size_t count, int tolerance) {
    for (size_t i = 0; i < count; ++i)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(a[i * bytes + c]) - int(b[i * bytes + c])) > tolerance)
                return false;
    return true;
}

// Converts pixels (in place if asked): blue, green, red, every step bytes.
void ConvertMatrixShaper(const TMatrixShaperTables& t, const uint8_t* in, uint8_t* out,
                         size_t count, size_t inStep, size_t outStep) {
    const uint8_t* encode = t.Encode;
    for (size_t i = 0; i < count; ++i, in += inStep, out += outStep) {
        const uint64_t sum = t.Shares[0][in[2]] + t.Shares[1][in[1]] + t.Shares[2][in[0]];
        const uint8_t r = encode[((sum & kFieldMask) + 2) >> 2];
        const uint8_t g = encode[(((sum >> kFieldBits) & kFieldMask) + 2) >> 2];
        const uint8_t b = encode[((sum >> (2 * kFieldBits)) + 2) >> 2];
        out[0] = b;
        out[1] = g;
        out[2] = r;
    }
}

// sRGB's own tone curve over summed fields (three biases below linear 0 and up to three times
// 65535 + bias above it), from linear light back to levels; made once.
const uint8_t* SrgbEncoding() {
    static const std::vector<uint8_t> table = [] {
        // The curve at every fourth linear level, then spread over the fields' whole range.
        constexpr int kLevels = 65536 / 4 + 1;
        std::vector<uint8_t> curve(kLevels);
        for (int i = 0; i < kLevels; ++i) {
            const double linear = std::min(4.0 * i, 65535.0) / 65535.0;
            const double encoded =
                linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
            curve[size_t(i)] = uint8_t(std::lround(std::clamp(encoded, 0.0, 1.0) * 255.0));
        }
        const int belowZero = int(3 * kShareBias / 4);
        std::vector<uint8_t> t(kEncodeSteps);
        for (int i = 0; i < kEncodeSteps; ++i)
            t[size_t(i)] = curve[size_t(std::clamp(i - belowZero, 0, kLevels - 1))];
        return t;
    }();
    return table.data();
}

bool Invert(const double m[3][3], double inv[3][3]) {
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    if (!(std::fabs(det) > 1e-12))
        return false;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
            inv[r][c] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) / det;
        }
    return true;
}

// The colorants of a matrix-shaper profile as the columns of its matrix to XYZ.
bool ColorantMatrix(cmsHPROFILE profile, double m[3][3]) {
    const cmsTagSignature tags[3] = {cmsSigRedColorantTag, cmsSigGreenColorantTag,
                                     cmsSigBlueColorantTag};
    for (int c = 0; c < 3; ++c) {
        const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, tags[c]));
        if (!xyz)
            return false;
        m[0][c] = xyz->X;
        m[1][c] = xyz->Y;
        m[2][c] = xyz->Z;
    }
    return true;
}

// Tables for a matrix-shaper RGB profile, made from what LittleCMS reads of it; null for any
// other profile.
std::unique_ptr<TMatrixShaperTables> MatrixShaperTables(cmsHPROFILE source, cmsHPROFILE srgb) {
    if (!cmsIsMatrixShaper(source) || cmsGetColorSpace(source) != cmsSigRgbData)
        return nullptr;
    double from[3][3], to[3][3], toInverse[3][3];
    if (!ColorantMatrix(source, from) || !ColorantMatrix(srgb, to) || !Invert(to, toInverse))
        return nullptr;
    const cmsTagSignature curves[3] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
    double matrix[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            matrix[r][c] = 0;
            for (int k = 0; k < 3; ++k)
                matrix[r][c] += toInverse[r][k] * from[k][c];
            // Each share must stay within its bias for the fields to hold.
            if (!(std::fabs(matrix[r][c]) < 2.0))
                return nullptr;
        }
    auto tables = std::make_unique<TMatrixShaperTables>();
    for (int c = 0; c < 3; ++c) {
        const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(source, curves[c]));
        if (!curve)
            return nullptr;
        for (int v = 0; v < 256; ++v) {
            const double linear =
                std::clamp(double(cmsEvalToneCurveFloat(curve, float(v / 255.0))), 0.0, 1.0) *
                65535.0;
            uint64_t packed = 0;
            for (int r = 0; r < 3; ++r)
                packed |= uint64_t(std::llround(matrix[r][c] * linear) + kShareBias)
                          << (kFieldBits * r);
            tables->Shares[c][v] = packed;
        }
    }
    tables->Encode = SrgbEncoding();
    return tables;
}

} // namespace

TColorConversion::TColorConversion(void* transform, std::unique_ptr<TMatrixShaperTables> tables,
                                   TProfilePixels pixels)
    : FTransform(transform), FTables(std::move(tables)), FPixels(pixels) {}

TColorConversion::~TColorConversion() {
    if (FTransform)
        cmsDeleteTransform(FTransform);
}

std::shared_ptr<const TColorConversion> TColorConversion::FromIcc(const uint8_t* icc, size_t size,
                                                                  TProfilePixels pixels) {
    if (icc == nullptr || size == 0 || size > 0xFFFFFFFFu)
        return nullptr;
    // The conversions made last, by profile: a picture read again (another window size or screen
    // scale, the same photo in a new game) finds its conversion, or that it has none, made.
    struct TCached {
        TProfilePixels Pixels;
        std::vector<uint8_t> Profile;
        std::shared_ptr<const TColorConversion> Conversion;
    };
    constexpr size_t kCached = 4;
    // Shared by the GUI thread and the preview workers, which read pictures at the same time.
    static std::mutex lock;
    static std::deque<TCached> cache;
    {
        const std::lock_guard<std::mutex> guard(lock);
        for (const TCached& c : cache)
            if (c.Pixels == pixels && c.Profile.size() == size &&
                std::memcmp(c.Profile.data(), icc, size) == 0)
                return c.Conversion;
    }
    std::shared_ptr<const TColorConversion> conversion = Make(icc, size, pixels);
    // Real profiles take a few kilobytes, large printing ones a few megabytes; a larger one is
    // not kept, so that the cache never holds much.
    constexpr size_t kMaxCachedProfile = size_t(4) << 20;
    if (size > kMaxCachedProfile)
        return conversion;
    try {
        const std::lock_guard<std::mutex> guard(lock);
        cache.push_front(TCached{pixels, std::vector<uint8_t>(icc, icc + size), conversion});
        if (cache.size() > kCached)
            cache.pop_back();
    } catch (const std::bad_alloc&) {
        // Not kept: made again next time.
    }
    return conversion;
}

std::shared_ptr<const TColorConversion> TColorConversion::AdobeRgb(TProfilePixels pixels) {
    // The profile is made once from the colour space's own definition (its primaries, white D65
    // and a plain gamma of 563/256) and then goes the way of an embedded one, cache included.
    static const std::vector<uint8_t> profile = []() -> std::vector<uint8_t> {
        const cmsContext context = LcmsContext();
        const cmsCIExyY d65 = {0.3127, 0.3290, 1.0};
        const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
        cmsToneCurve* gamma = cmsBuildGamma(context, 563.0 / 256.0);
        if (!gamma)
            return {};
        cmsToneCurve* curves[3] = {gamma, gamma, gamma};
        const TProfileHandle made(cmsCreateRGBProfileTHR(context, &d65, &primaries, curves));
        cmsFreeToneCurve(gamma);
        cmsUInt32Number size = 0;
        if (!made || !cmsSaveProfileToMem(made.get(), nullptr, &size))
            return {};
        std::vector<uint8_t> bytes(size);
        if (!cmsSaveProfileToMem(made.get(), bytes.data(), &size))
            return {};
        return bytes;
    }();
    return FromIcc(profile.data(), profile.size(), pixels);
}

std::shared_ptr<const TColorConversion> TColorConversion::Make(const uint8_t* icc, size_t size,
                                                               TProfilePixels pixels) {
    try {
        const cmsContext context = LcmsContext();
        const TProfileHandle source(cmsOpenProfileFromMemTHR(context, icc, cmsUInt32Number(size)));
        if (!source || cmsGetColorSpace(source.get()) != SpaceOf(pixels))
            return nullptr;
        const TProfileHandle srgb(cmsCreate_sRGBProfileTHR(context));
        if (!srgb)
            return nullptr;
        // A CMYK profile is never sRGB and has no tables of ours: LittleCMS converts it.
        if (pixels != TProfilePixels::InvertedCmyk) {
            // LittleCMS's own conversion of the samples, evaluated without the tables it would
            // build for speed: the reference the faster ways are checked against.
            const std::vector<uint8_t> samples = SampleColours(pixels);
            const size_t count = samples.size() / 3;
            const size_t outBytes = OutputBytes(pixels);
            const std::vector<uint8_t> in = SamplesAs(samples, pixels);
            std::vector<uint8_t> reference(count * outBytes);
            {
                TTransformHandle exact(cmsCreateTransformTHR(
                    context, source.get(), InputFormat(pixels), srgb.get(), OutputFormat(pixels),
                    INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE | cmsFLAGS_NOOPTIMIZE));
                if (!exact)
                    return nullptr;
                cmsDoTransform(exact.get(), in.data(), reference.data(), cmsUInt32Number(count));
            }
            // A profile that moves no sample by more than a level describes sRGB, however it was
            // written: the pixels stay as they are.
            const TProfilePixels unchanged =
                pixels == TProfilePixels::Gray ? TProfilePixels::Bgr : pixels;
            if (Within(reference, SamplesAs(samples, unchanged), outBytes, count, 1))
                return nullptr;
            // Matrix-shaper profiles (most cameras' and phones') go through tables of our own,
            // at a few nanoseconds a pixel, once they agree with LittleCMS on every sample.
            std::unique_ptr<TMatrixShaperTables> tables =
                MatrixShaperTables(source.get(), srgb.get());
            if (tables) {
                std::vector<uint8_t> fast(count * outBytes);
                ConvertMatrixShaper(*tables, in.data(), fast.data(), count, InputBytes(pixels),
                                    outBytes);
                if (Within(fast, reference, outBytes, count, 1))
                    return std::shared_ptr<const TColorConversion>(
                        new TColorConversion(nullptr, std::move(tables), pixels));
            }
        }
        // Pixels are converted in place, so no cache of the last colour is kept between calls.
        TTransformHandle transform(cmsCreateTransformTHR(context, source.get(), InputFormat(pixels),
                                                         srgb.get(), OutputFormat(pixels),
                                                         INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE));
        if (!transform)
            return nullptr;
        std::shared_ptr<const TColorConversion> conversion(
            new TColorConversion(transform.get(), nullptr, pixels));
        transform.release();
        return conversion;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void TColorConversion::Convert(const uint8_t* in, uint8_t* out, size_t count) const {
    if (FTables) {
        ConvertMatrixShaper(*FTables, in, out, count, InputBytes(FPixels), OutputBytes(FPixels));
        return;
    }
    // LittleCMS counts pixels in 32 bits.
    constexpr size_t kMaxCall = size_t(1) << 30;
    const size_t inBytes = InputBytes(FPixels);
    const size_t outBytes = OutputBytes(FPixels);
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
    for (int y = 0; y < dib.Height(); ++y)
        Convert(dib.Scanline(y), dib.Scanline(y), size_t(dib.Width()));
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
    const size_t outBytes = OutputBytes(FPixels);
    for (size_t i = 0; i < colors.size(); ++i) {
        colors[i].Blue = out[i * outBytes];
        colors[i].Green = out[i * outBytes + 1];
        colors[i].Red = out[i * outBytes + 2];
    }
}

void ConvertToScreenColors(TFastDIB& dib) {
    ConvertToScreenColors(dib, dib.PendingColors());
}

void ConvertToScreenColors(TFastDIB& dib,
                           const std::shared_ptr<const TColorConversion>& conversion) {
    if (!conversion)
        return;
    const bool fits = (dib.Bpp() == 24 && conversion->Pixels() == TProfilePixels::Bgr) ||
                      (dib.Bpp() == 32 && conversion->Pixels() == TProfilePixels::Bgrx);
    if (fits)
        conversion->ConvertImage(dib);
    dib.DropPendingColors();
}
