// Loading and fitting pictures, each against the physical limit of the same work: the decoder
// alone for JPEG files, reading the file's bytes for BMP files.

#include "BenchSupport.h"

#include "core/DeviceScale.h"
#include "core/Types.h"
#include "game/BoardView.h"
#include "pictures/CellResample.h"
#include "pictures/Preview.h"
#include "pictures/QdrUtils.h"
#include "support/PlainJpeg.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <iterator>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

void PictureArgs(benchmark::internal::Benchmark* b) {
    for (int mp : kPictureSizes)
        b->Arg(mp);
    b->Unit(benchmark::kMillisecond);
}

// The floor: libjpeg with its default settings decoding the bytes from memory into a buffer that
// is already there, as many rows per call as it gives.
void RawJpegDecode(benchmark::State& state, const TBenchPicture& picture) {
    std::vector<uint8_t> buffer(size_t(picture.Width) * 3 * size_t(picture.Height));
    std::vector<JSAMPROW> rows(size_t(picture.Height));
    for (int y = 0; y < picture.Height; ++y)
        rows[size_t(y)] = buffer.data() + size_t(y) * size_t(picture.Width) * 3;
    for (auto _ : state) {
        TPlainJpeg jpeg(picture.JpegBytes);
        if (!jpeg.ReadHeader() || !jpeg.Start() ||
            !jpeg.ReadRows(rows.data(), JDIMENSION(picture.Height)) || !jpeg.Finish()) {
            state.SkipWithError("libjpeg failed");
            return;
        }
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(picture.Width) + "x" + std::to_string(picture.Height) + ", " +
                   std::to_string(picture.JpegBytes.size() / 1024) + " KiB");
}

void BM_RawJpegDecode(benchmark::State& state) {
    RawJpegDecode(state, BenchPicture(int(state.range(0))));
}
BENCHMARK(BM_RawJpegDecode)->Apply(PictureArgs);

// The floor of a reduced decode: libjpeg alone at an eighth, a quarter or a half of each side (the
// second argument in eighths), as the board and the previews of a big photo decode it (every
// coefficient is still read; only the inverse DCT shrinks).
void BM_RawJpegDecode_Scaled(benchmark::State& state) {
    const TBenchPicture& picture = BenchPicture(int(state.range(0)));
    std::vector<uint8_t> buffer;
    for (auto _ : state) {
        TPlainJpeg jpeg(picture.JpegBytes);
        if (!jpeg.ReadHeader()) {
            state.SkipWithError("libjpeg failed");
            return;
        }
        jpeg.Info().scale_num = unsigned(state.range(1));
        jpeg.Info().scale_denom = 8;
        if (!jpeg.Start()) {
            state.SkipWithError("libjpeg failed");
            return;
        }
        const size_t width = jpeg.Info().output_width, height = jpeg.Info().output_height;
        buffer.resize(width * 3 * height);
        std::vector<JSAMPROW> rows(height);
        for (size_t y = 0; y < height; ++y)
            rows[y] = buffer.data() + y * width * 3;
        if (!jpeg.ReadRows(rows.data(), JDIMENSION(height)) || !jpeg.Finish()) {
            state.SkipWithError("libjpeg failed");
            return;
        }
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_RawJpegDecode_Scaled)
    ->ArgsProduct({{6, 24, 48}, {1, 2, 4}})
    ->Unit(benchmark::kMillisecond);

void BM_RawJpegDecode_Progressive(benchmark::State& state) {
    RawJpegDecode(state, BenchPicture(int(state.range(0)), true));
}
BENCHMARK(BM_RawJpegDecode_Progressive)->Arg(24)->Arg(48)->Unit(benchmark::kMillisecond);

void BM_LoadPicture_Jpeg(benchmark::State& state) {
    const TBenchPicture& picture = BenchPicture(int(state.range(0)));
    TDecodedPicture dib;
    for (auto _ : state) {
        LoadPicture(picture.JpegFile, dib);
        benchmark::DoNotOptimize(dib.Bits());
    }
    if (dib.Width() != picture.Width || dib.Height() != picture.Height || dib.Bpp() != 24)
        state.SkipWithError("the picture came out in another size");
}
BENCHMARK(BM_LoadPicture_Jpeg)->Apply(PictureArgs);

// The floor of a BMP load: the file's bytes read into fresh memory, nothing else.
void BM_ReadFile(benchmark::State& state) {
    const TBenchPicture& picture = BenchPicture(int(state.range(0)));
    for (auto _ : state) {
        const int fd = open(picture.BmpFile.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || fstat(fd, &st) != 0) {
            state.SkipWithError("cannot open the file");
            return;
        }
        const size_t size = size_t(st.st_size);
        std::unique_ptr<uint8_t[]> bytes(new uint8_t[size]);
        size_t have = 0;
        while (have < size) {
            const ssize_t n = read(fd, bytes.get() + have, size - have);
            if (n <= 0)
                break;
            have += size_t(n);
        }
        close(fd);
        benchmark::DoNotOptimize(bytes.get());
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(picture.BmpSize / 1024) + " KiB");
}
BENCHMARK(BM_ReadFile)->Apply(PictureArgs);

// A stricter floor: the same read into memory that is already there.
void BM_ReadFile_Warm(benchmark::State& state) {
    const TBenchPicture& picture = BenchPicture(int(state.range(0)));
    std::vector<uint8_t> bytes(picture.BmpSize);
    for (auto _ : state) {
        const int fd = open(picture.BmpFile.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            state.SkipWithError("cannot open the file");
            return;
        }
        size_t have = 0;
        while (have < bytes.size()) {
            const ssize_t n = read(fd, bytes.data() + have, bytes.size() - have);
            if (n <= 0)
                break;
            have += size_t(n);
        }
        close(fd);
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReadFile_Warm)->Apply(PictureArgs);

// What memory for a new picture costs before anything is written into it: the picture's size
// given, every page touched once, the picture freed. Loading pays this on top of the decoding.
void BM_FreshPictureMemory(benchmark::State& state) {
    const TBenchPicture& picture = BenchPicture(int(state.range(0)));
    for (auto _ : state) {
        TFastDIB dib;
        dib.SetSize(picture.Width, picture.Height, 24);
        for (size_t i = 0; i < dib.SizeImage(); i += 4096)
            dib.Bits()[i] = 1;
        benchmark::DoNotOptimize(dib.Bits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FreshPictureMemory)->Apply(PictureArgs);

void BM_LoadPicture_Bmp(benchmark::State& state) {
    const TBenchPicture& picture = BenchPicture(int(state.range(0)));
    TDecodedPicture dib;
    for (auto _ : state) {
        LoadPicture(picture.BmpFile, dib);
        benchmark::DoNotOptimize(dib.Bits());
    }
    if (dib.Width() != picture.Width || dib.Height() != picture.Height || dib.Bpp() != 24)
        state.SkipWithError("the picture came out in another size");
}
BENCHMARK(BM_LoadPicture_Bmp)->Apply(PictureArgs);

// Fitting shrinks the picture in place, so every round gets a fresh copy (not timed).
void BM_FitPicture(benchmark::State& state) {
    const TBenchPicture& picture = BenchPicture(int(state.range(0)));
    TDecodedPicture dib;
    TDecodedPicture loaded;
    LoadPicture(picture.JpegFile, loaded);
    for (auto _ : state) {
        state.PauseTiming();
        dib.CopyFrom(loaded);
        state.ResumeTiming();
        FitPicture(dib, kBoardFitWidth, kBoardFitHeight);
        benchmark::DoNotOptimize(dib.Bits());
    }
    state.SetLabel(std::to_string(dib.Width()) + "x" + std::to_string(dib.Height()));
}
BENCHMARK(BM_FitPicture)->Apply(PictureArgs)->MinTime(0.2);

// The picture work of a new game at device pixel ratio 1 or 2 (the second argument), as the main
// window does it: the file read once, only as large as the board shows it, the board laid out
// from it (the board's picture made, the paint) and the preview fitted from the board's picture
// and drawn. Rule Bilinear times the work as it was before the smooth shrink, in the same run:
// the picture read at full size, device picture and preview by the bilinear rule, the preview
// from the picture as read.
void NewGamePicture(benchmark::State& state, TResampling rule) {
    NewGamePictureWork(state, BenchPicture(int(state.range(0))).JpegFile, rule);
}

void BM_NewGamePicture(benchmark::State& state) {
    NewGamePicture(state, TResampling::Smooth);
}
BENCHMARK(BM_NewGamePicture)
    ->ArgsProduct({{std::begin(kPictureSizes), std::end(kPictureSizes)}, {1, 2}})
    ->Unit(benchmark::kMillisecond);

void BM_NewGamePicture_Progressive(benchmark::State& state) {
    NewGamePictureWork(state, BenchPicture(int(state.range(0)), true).JpegFile,
                       TResampling::Smooth);
}
BENCHMARK(BM_NewGamePicture_Progressive)
    ->ArgsProduct({{48}, {1, 2}})
    ->Unit(benchmark::kMillisecond);

// The previews of the dialogs, read from the file and drawn on their surfaces: the open-picture
// pane (at a ratio of 1) and the new-game dialog's preview (at the ratio of the second argument).
void PanePreview(benchmark::State& state, const TBenchPicture& picture) {
    const TDeviceArea area = DeviceArea(kPaneWidth, kPaneHeight, 1);
    TFastDIB preview, surface;
    surface.SetSize(area.DeviceWidth, area.DeviceHeight, 32);
    for (auto _ : state) {
        ReadPreview(picture.JpegFile, area, preview);
        DrawCentred(surface, area.DeviceWidth, area.DeviceHeight, preview, clQdrWindow);
        benchmark::DoNotOptimize(surface.Bits());
    }
}

void BM_PanePreview(benchmark::State& state) {
    PanePreview(state, BenchPicture(int(state.range(0))));
}
BENCHMARK(BM_PanePreview)->Arg(6)->Arg(24)->Arg(48)->Unit(benchmark::kMillisecond);

void BM_PanePreview_Progressive(benchmark::State& state) {
    PanePreview(state, BenchPicture(int(state.range(0)), true));
}
BENCHMARK(BM_PanePreview_Progressive)->Arg(48)->Unit(benchmark::kMillisecond);

void DialogPreview(benchmark::State& state, const TBenchPicture& picture) {
    const TDeviceArea area = DeviceArea(kPreviewWidth, kPreviewHeight, double(state.range(1)));
    TFastDIB preview, surface;
    for (auto _ : state) {
        ReadPreview(picture.JpegFile, area, preview);
        DrawPreviewSurface(surface, area, preview, clQdrWindow);
        benchmark::DoNotOptimize(surface.Bits());
    }
}

void BM_DialogPreview(benchmark::State& state) {
    DialogPreview(state, BenchPicture(int(state.range(0))));
}
BENCHMARK(BM_DialogPreview)->ArgsProduct({{6, 24, 48}, {1, 2}})->Unit(benchmark::kMillisecond);

void BM_DialogPreview_Progressive(benchmark::State& state) {
    DialogPreview(state, BenchPicture(int(state.range(0)), true));
}
BENCHMARK(BM_DialogPreview_Progressive)->ArgsProduct({{48}, {1, 2}})->Unit(benchmark::kMillisecond);

void BM_NewGamePictureBilinear(benchmark::State& state) {
    NewGamePicture(state, TResampling::Bilinear);
}
BENCHMARK(BM_NewGamePictureBilinear)
    ->ArgsProduct({{std::begin(kPictureSizes), std::end(kPictureSizes)}, {2}})
    ->Unit(benchmark::kMillisecond);

// An 8 x 6 board with gaps at a ratio of 2, laid out on a bench picture; Full keeps the picture
// as read, Dib is the view's own, fitted by the layout.
struct TRatio2Board {
    TBoard Board;
    TFastDIB Full;
    TBoardPicture Dib;
    TBoardView View{Board, Dib};
    explicit TRatio2Board(const TBenchPicture& picture) {
        Board.Build(8, 6);
        View.SetRatio(2);
        View.SetArea(kBoardAreaWidth, kBoardAreaHeight);
        View.SetGap(1);
        TDecodedPicture loaded;
        LoadPicture(picture.JpegFile, loaded);
        Full.CopyFrom(loaded);
        Dib.Set(std::move(loaded));
        View.LayoutBoard(false);
    }
};

// The part of a new game's picture work at a ratio of 2 that the rule changes, alone: from the
// picture as read, the device picture and the preview, by the smooth shrink (the preview from the
// device picture) or by the bilinear rule (the preview from the picture). Without the decoding
// around it, the difference between the two is steadier on a busy machine.
void ScreenPictures(benchmark::State& state, TResampling rule) {
    const TRatio2Board laid(BenchPicture(int(state.range(0))));
    const TFastDIB& full = laid.Full;
    const TBoardView& view = laid.View;
    TFastDIB device, preview;
    const int dw = view.Device().PictureWidth(), dh = view.Device().PictureHeight();
    const TDeviceArea area = DeviceArea(kPreviewWidth, kPreviewHeight, 2);
    for (auto _ : state) {
        ResamplePicture(full, dw, dh, device, rule);
        if (rule == TResampling::Smooth) {
            FitPreview(full.Width(), full.Height(), device, area, preview);
        } else {
            int w = 0, h = 0;
            FittedSize(full.Width(), full.Height(), kPreviewWidth, kPreviewHeight, w, h);
            ResamplePicture(full, std::min(DeviceLength(w, 2), area.DeviceWidth),
                            std::min(DeviceLength(h, 2), area.DeviceHeight), preview);
        }
        benchmark::DoNotOptimize(device.Bits());
        benchmark::DoNotOptimize(preview.Bits());
    }
}

void BM_ScreenPictures(benchmark::State& state) {
    ScreenPictures(state, TResampling::Smooth);
}
BENCHMARK(BM_ScreenPictures)->Apply(PictureArgs);

void BM_ScreenPicturesBilinear(benchmark::State& state) {
    ScreenPictures(state, TResampling::Bilinear);
}
BENCHMARK(BM_ScreenPicturesBilinear)->Apply(PictureArgs);

// The device picture at a ratio of 2 as the board makes it, each cell shrunk smoothly on its own
// from its part of the picture (byCells), or the picture shrunk as a whole, as it was made before.
void DevicePicture(benchmark::State& state, bool byCells) {
    const TRatio2Board laid(BenchPicture(int(state.range(0))));
    const TFastDIB& full = laid.Full;
    const TBoardPicture& dib = laid.Dib;
    const TBoardView& view = laid.View;
    TFastDIB device;
    const TDeviceGeometry& d = view.Device();
    const TCellCut cutX{8, int64_t(view.CellWidth()) * full.Width(), dib.Width()};
    const TCellCut cutY{6, int64_t(view.CellHeight()) * full.Height(), dib.Height()};
    for (auto _ : state) {
        if (byCells)
            ResampleByCells(full, cutX, cutY, d.PictureWidth(), d.PictureHeight(), d.CellWidth(),
                            d.CellHeight(), device, TResampling::Smooth);
        else
            ResamplePicture(full, d.PictureWidth(), d.PictureHeight(), device, TResampling::Smooth);
        benchmark::DoNotOptimize(device.Bits());
    }
}

void BM_DevicePictureByCells(benchmark::State& state) {
    DevicePicture(state, true);
}
BENCHMARK(BM_DevicePictureByCells)->Apply(PictureArgs);

void BM_DevicePictureWhole(benchmark::State& state) {
    DevicePicture(state, false);
}
BENCHMARK(BM_DevicePictureWhole)->Apply(PictureArgs);

} // namespace

void NewGamePictureWork(benchmark::State& state, const std::string& jpegFile, TResampling rule) {
    const double ratio = double(state.range(1));
    TBoard board;
    TBoardPicture dib;
    TFastDIB preview, previewSurface;
    TBoardView view(board, dib);
    board.Build(8, 6);
    view.SetRatio(ratio);
    view.SetArea(kBoardAreaWidth, kBoardAreaHeight);
    view.SetGap(1);
    view.SetDeviceResampling(rule);
    const TDeviceArea previewArea = DeviceArea(kPreviewWidth, kPreviewHeight, ratio);
    for (auto _ : state) {
        // The bilinear rule is timed as it was, on the picture read at full size.
        if (rule == TResampling::Smooth) {
            dib.Read(jpegFile, view.Shown(board.ColCount(), board.RowCount()));
        } else {
            TDecodedPicture loaded;
            LoadPicture(jpegFile, loaded);
            dib.Set(std::move(loaded));
        }
        const int width = dib.FileWidth(), height = dib.FileHeight();
        if (rule == TResampling::Smooth) {
            view.LayoutBoard(false);
            FitPreview(width, height, view.DrawnPicture(), previewArea, preview);
        } else {
            int w = 0, h = 0;
            FittedSize(width, height, kPreviewWidth, kPreviewHeight, w, h);
            ResamplePicture(dib.AsRead(), std::min(DeviceLength(w, ratio), previewArea.DeviceWidth),
                            std::min(DeviceLength(h, ratio), previewArea.DeviceHeight), preview);
            view.LayoutBoard(false);
        }
        DrawPreviewSurface(previewSurface, previewArea, preview, clQdrWindow);
        benchmark::DoNotOptimize(view.Surface().Bits());
        benchmark::DoNotOptimize(previewSurface.Bits());
    }
    const TRect& r = view.Device().BoardRect();
    state.SetLabel(std::to_string(r.Width()) + "x" + std::to_string(r.Height()) + " device board");
}
