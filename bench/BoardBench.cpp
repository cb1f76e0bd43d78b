// Laying out and painting the board and carrying a piece: a layout and a full repaint of a
// 10 x 10 board on the big board area, and one move of a carried piece through the main window's
// handler, the board widget's repaint included; each at device pixel ratios 1 and 2 (the argument).

#include "BenchSupport.h"
#include "BenchWindows.h"

#include "forms/Dialogs.h"
#include "forms/MainFrm.h"
#include "forms/Screen.h"
#include "forms/Services.h"
#include "forms/widgets/ImageControl.h"
#include "game/BoardView.h"
#include "pictures/PictureList.h"
#include "pictures/QdrUtils.h"
#include "support/ScriptedRandom.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

namespace {

constexpr int kBoardCells = 10;
// The picture under the board; any size above the board's gives the same board.
constexpr int kBoardPictureMegapixels = 6;

// A laid-out 10 x 10 board of the big area at a device pixel ratio, shuffled to 30 %.
struct TBoardScene {
    TScriptedRandom Random{{}, 2024};
    TBoard Board{&Random};
    TDecodedPicture Loaded;
    TBoardPicture Picture;
    TBoardView View{Board, Picture};
    explicit TBoardScene(double ratio) {
        LoadPicture(BenchPicture(kBoardPictureMegapixels).JpegFile, Loaded);
        TDecodedPicture copy;
        copy.CopyFrom(Loaded);
        Picture.Set(std::move(copy));
        Board.Build(kBoardCells, kBoardCells);
        Board.ShufflePieces(30);
        View.SetRatio(ratio);
        View.SetArea(kBoardAreaWidth, kBoardAreaHeight);
        View.SetGap(1);
        View.LayoutBoard(false);
    }
};

std::string BoardLabel(const TBoardView& view) {
    const TRect& r = view.Device().BoardRect();
    return std::to_string(r.Width()) + "x" + std::to_string(r.Height()) + " device board";
}

// A layout from the picture at full size, as at a game start (the copy of the picture is not
// timed): the fit to the board, the device picture above a ratio of 1, the paint of area, board
// and frame.
void BM_LayoutBoard(benchmark::State& state) {
    TBoardScene scene(double(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        TDecodedPicture copy;
        copy.CopyFrom(scene.Loaded);
        scene.Picture.Set(std::move(copy));
        state.ResumeTiming();
        scene.View.LayoutBoard(false);
        benchmark::DoNotOptimize(scene.View.Surface().Bits());
        benchmark::ClobberMemory();
    }
    state.SetLabel(BoardLabel(scene.View));
}
BENCHMARK(BM_LayoutBoard)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_DrawBoard(benchmark::State& state) {
    TBoardScene scene(double(state.range(0)));
    for (auto _ : state) {
        scene.View.DrawBoard(false);
        benchmark::DoNotOptimize(scene.View.Surface().Bits());
        benchmark::ClobberMemory();
    }
    state.SetLabel(BoardLabel(scene.View));
}
BENCHMARK(BM_DrawBoard)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The floor of a full repaint: every pixel of the device board rectangle written once, row by
// row, from a surface that already holds them.
void BM_CopyBoardArea(benchmark::State& state) {
    TBoardScene scene(double(state.range(0)));
    TFastDIB target;
    target.SetSize(scene.View.Surface().Width(), scene.View.Surface().Height(), 32);
    const TRect& r = scene.View.Device().BoardRect();
    const size_t rowBytes = size_t(r.Width()) * 4;
    for (auto _ : state) {
        for (int y = r.Top; y < r.Bottom; ++y)
            std::memcpy(target.Scanline(y) + size_t(r.Left) * 4,
                        scene.View.Surface().Scanline(y) + size_t(r.Left) * 4, rowBytes);
        benchmark::DoNotOptimize(target.Bits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyBoardArea)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_DragMove(benchmark::State& state) {
    const double ratio = double(state.range(0));
    const std::string file = BenchPicture(kBoardPictureMegapixels).JpegFile;
    TBenchServices bench(file);
    const TServices& services = bench.Services;
    TSilentDialogs& dialogs = bench.Dialogs;
    {
        TMainForm form(services);
        PlaceOnScreenOfRatio(form, ratio);
        form.show();
        QApplication::processEvents();
        form.StartGame(file, 30, kBoardCells, kBoardCells);
        QApplication::processEvents();
        const TBoardView& view = form.View();
        // Carry the piece of the middle cell round a small loop, a few pixels per move, as a
        // hand does.
        const TRect start = view.CellRect(MakeCellId(4, 4), view.Gap(), true);
        const TPoint grab = RectCenter(start);
        form.ImgMainMouseDown(Qt::LeftButton, Qt::NoModifier, grab.X, grab.Y);
        QApplication::processEvents();
        if (view.Ratio() != ratio || form.ImgMain->devicePixelRatio() != ratio) {
            state.SkipWithError("no screen of that ratio");
        } else if (!view.DragPiece() || !dialogs.LastMessage.isEmpty()) {
            state.SkipWithError("no piece was picked up");
        } else {
            TPaintCounter counter;
            form.ImgMain->installEventFilter(&counter);
            int64_t moves = 0, changed = 0;
            static const int kStepX[] = {3, 4, 2, 0, -3, -4, -2, 0};
            static const int kStepY[] = {0, 2, 3, 4, 0, -2, -3, -4};
            int x = grab.X, y = grab.Y;
            for (auto _ : state) {
                const int k = int((moves / 6) % 8);
                x += kStepX[k];
                y += kStepY[k];
                const TRect before = view.DeviceDragRect();
                form.ImgMainMouseMove(Qt::LeftButton, Qt::NoModifier, x, y);
                const TRect after = view.DeviceDragRect();
                const TRect both{std::min(before.Left, after.Left), std::min(before.Top, after.Top),
                                 std::max(before.Right, after.Right),
                                 std::max(before.Bottom, after.Bottom)};
                changed += int64_t(both.Width()) * both.Height();
                ++moves;
            }
            form.ImgMain->removeEventFilter(&counter);
            state.counters["paints_per_move"] = double(counter.Events) / double(moves);
            // A logical pixel of the paint events covers ratio x ratio device pixels.
            state.counters["painted_px"] = double(counter.Pixels) * ratio * ratio / double(moves);
            state.counters["changed_px"] = double(changed) / double(moves);
            if (!dialogs.LastMessage.isEmpty())
                state.SkipWithError(dialogs.LastMessage.toStdString().c_str());
            form.ImgMainMouseUp(Qt::LeftButton, Qt::NoModifier, x, y);
        }
    }
}
BENCHMARK(BM_DragMove)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
