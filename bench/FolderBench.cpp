// The start-up scan of the picture folder into a fresh list, at folders of growing size.

#include "BenchSupport.h"

#include "pictures/PictureList.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ScanPictureFolder(benchmark::State& state) {
    const std::string& folder = NameFolder(int(state.range(0)));
    int count = 0;
    for (auto _ : state) {
        TPictureList list;
        ScanPictureFolder(list, folder);
        count = list.Count();
        benchmark::DoNotOptimize(count);
    }
    state.SetLabel(std::to_string(count) + " entries");
}
BENCHMARK(BM_ScanPictureFolder)->Arg(100)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
