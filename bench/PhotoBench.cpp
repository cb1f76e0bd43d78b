// Photos as phones and cameras store them: the same pictures as the other benchmarks, once with
// an Adobe RGB colour profile and once tagged to be turned a quarter, against the plain files.

#include "BenchSupport.h"

#include "core/Types.h"
#include "pictures/ColorProfile.h"
#include "pictures/QdrUtils.h"
#include "writers/IccProfiles.h"
#include "writers/PictureWriters.h"

#include <benchmark/benchmark.h>

#include <iterator>
#include <map>
#include <string>

namespace {

enum class TPhotoKind { Plain, AdobeRgb, Turned };

// The bench picture's file, or a copy of it with the profile or the orientation tag, written on
// first use.
const std::string& PhotoFile(int megapixels, TPhotoKind kind) {
    static std::map<std::pair<int, TPhotoKind>, std::string> files;
    const TBenchPicture& picture = BenchPicture(megapixels);
    if (kind == TPhotoKind::Plain)
        return picture.JpegFile;
    std::string& file = files[{megapixels, kind}];
    if (file.empty()) {
        const bool adobe = kind == TPhotoKind::AdobeRgb;
        file = BenchFolder() + "/" + (adobe ? "adobe-" : "turned-") + std::to_string(megapixels) +
               ".jpg";
        WriteBytes(file, adobe ? InsertJpegSegment(picture.JpegBytes, 0xE2,
                                                   IccSegment(1, 1, AdobeRgbProfile()))
                               : InsertJpegSegment(picture.JpegBytes, 0xE1, ExifSegment(6, true)));
    }
    return file;
}

void NewGamePhoto(benchmark::State& state, TPhotoKind kind) {
    NewGamePictureWork(state, PhotoFile(int(state.range(0)), kind), TResampling::Smooth);
}

void PhotoArgs(benchmark::internal::Benchmark* b) {
    for (int mp : {6, 24, 48})
        for (int ratio : {1, 2})
            b->Args({mp, ratio});
    b->Unit(benchmark::kMillisecond);
}

void BM_NewGamePhoto_Plain(benchmark::State& state) {
    NewGamePhoto(state, TPhotoKind::Plain);
}
BENCHMARK(BM_NewGamePhoto_Plain)->Apply(PhotoArgs);

void BM_NewGamePhoto_AdobeRgb(benchmark::State& state) {
    NewGamePhoto(state, TPhotoKind::AdobeRgb);
}
BENCHMARK(BM_NewGamePhoto_AdobeRgb)->Apply(PhotoArgs);

// Loading alone: the turned file decodes its rows into their upright places.
void LoadPhoto(benchmark::State& state, TPhotoKind kind) {
    const std::string& file = PhotoFile(int(state.range(0)), kind);
    TDecodedPicture dib;
    for (auto _ : state) {
        LoadPicture(file, dib);
        benchmark::DoNotOptimize(dib.Bits());
    }
}

void BM_LoadPhoto_Plain(benchmark::State& state) {
    LoadPhoto(state, TPhotoKind::Plain);
}
BENCHMARK(BM_LoadPhoto_Plain)->Arg(6)->Arg(24)->Arg(48)->Unit(benchmark::kMillisecond);

void BM_LoadPhoto_Turned(benchmark::State& state) {
    LoadPhoto(state, TPhotoKind::Turned);
}
BENCHMARK(BM_LoadPhoto_Turned)->Arg(6)->Arg(24)->Arg(48)->Unit(benchmark::kMillisecond);

// The conversion alone, on the pictures a new game converts: the board fitted at a ratio of 1
// (802 x 604) and the device picture at a ratio of 2 (1612 x 1209), from an Adobe RGB profile
// already read (the first read of a profile also builds its conversion: BM_ReadProfile).
void BM_ConvertColors(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    const std::vector<uint8_t> profile = AdobeRgbProfile();
    const auto conversion =
        TColorConversion::FromIcc(profile.data(), profile.size(), TProfilePixels::Bgr);
    TFastDIB dib;
    dib.SetSize(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            dib.SetPixel(x, y, RGBColor(uint8_t(x), uint8_t(y), uint8_t(x ^ y)));
    for (auto _ : state) {
        conversion->ConvertImage(dib);
        benchmark::DoNotOptimize(dib.Bits());
    }
}
BENCHMARK(BM_ConvertColors)->Args({802, 604})->Args({1612, 1209})->Unit(benchmark::kMillisecond);

// Reading a profile into its conversion, the first time it is met (a different profile each
// round, so that none is found made).
void BM_ReadProfile(benchmark::State& state) {
    std::vector<uint8_t> profile = AdobeRgbProfile();
    uint8_t round = 0;
    for (auto _ : state) {
        // A byte of the header's creator field that the conversion does not depend on.
        profile[80] = ++round;
        benchmark::DoNotOptimize(
            TColorConversion::FromIcc(profile.data(), profile.size(), TProfilePixels::Bgr));
    }
}
BENCHMARK(BM_ReadProfile)->Unit(benchmark::kMillisecond);

} // namespace
