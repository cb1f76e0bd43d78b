// JPEG files packed with tens of thousands of segments, read by the game against libjpeg alone
// decoding the same bytes: what the reader keeps of a file's segments must cost nothing beyond
// what the decoder spends on passing them.

#include "pictures/JpegReader.h"
#include "support/PlainJpeg.h"
#include "writers/PictureWriters.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace {

// A small picture behind count segments of the kind given as the first argument.
const std::vector<uint8_t>& PackedFile(int kind, int count) {
    static std::map<std::pair<int, int>, std::vector<uint8_t>> files;
    std::vector<uint8_t>& file = files[{kind, count}];
    if (file.empty()) {
        TFastDIB picture;
        picture.SetSize(64, 48, 24);
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                picture.SetPixel(x, y, RGBColor(uint8_t(x * 4), uint8_t(y * 5), uint8_t(x ^ y)));
        file =
            InsertJpegSegments(EncodeJpeg(picture), PackingSegments(TSegmentPacking(kind), count));
    }
    return file;
}

void PackedArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"kind", "segments"});
    b->Args({int(TSegmentPacking::EmptyApp1), 0});
    b->Args({int(TSegmentPacking::EmptyApp1), 20000});
    b->Args({int(TSegmentPacking::EmptyApp1), 40000});
    b->Args({int(TSegmentPacking::App2NotIcc), 20000});
    b->Args({int(TSegmentPacking::IccChunks), 20000});
    b->Unit(benchmark::kMillisecond);
}

void Label(benchmark::State& state, const std::vector<uint8_t>& file) {
    state.SetLabel(std::to_string(file.size() / 1024) + " KiB");
}

// The floor: libjpeg with its default settings, which skips every segment it does not know.
void BM_PackedJpeg_Raw(benchmark::State& state) {
    const std::vector<uint8_t>& file = PackedFile(int(state.range(0)), int(state.range(1)));
    for (auto _ : state)
        if (!DecodeWithPlainLibjpeg(file)) {
            state.SkipWithError("libjpeg failed");
            return;
        }
    Label(state, file);
}
BENCHMARK(BM_PackedJpeg_Raw)->Apply(PackedArgs);

void BM_PackedJpeg_Read(benchmark::State& state) {
    const std::vector<uint8_t>& file = PackedFile(int(state.range(0)), int(state.range(1)));
    TDecodedPicture dib;
    for (auto _ : state) {
        ReadJpeg(file.data(), file.size(), dib, false);
        benchmark::DoNotOptimize(dib.Bits());
    }
    Label(state, file);
}
BENCHMARK(BM_PackedJpeg_Read)->Apply(PackedArgs);

} // namespace
