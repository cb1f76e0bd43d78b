// Painting the board and carrying a piece: a full repaint of a 10 x 10 board on the big board
// area, and one move of a carried piece through the main window's handler, the board widget's
// repaint included.

#include "BenchSupport.h"

#include "forms/Dialogs.h"
#include "forms/MainFrm.h"
#include "forms/widgets/ImageControl.h"
#include "game/BoardView.h"
#include "game/Random.h"
#include "pictures/QdrUtils.h"

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

namespace {

constexpr int kAreaWidth = 813;
constexpr int kAreaHeight = 613;
constexpr int kBoardCells = 10;
// The picture under the board; any size above the board's gives the same board.
constexpr int kBoardPictureMegapixels = 6;

class TFixedRandom : public TRandomSource {
  public:
    void Randomize() override { FEngine.seed(2024); }
    uint32_t Random(uint32_t n) override { return uint32_t(FEngine() % n); }

  private:
    std::mt19937 FEngine{2024};
};

// A laid-out 10 x 10 board of the big area, shuffled to 30 %.
struct TBoardScene {
    TFixedRandom Random;
    TBoard Board{&Random};
    TFastDIB Picture, Surface, Drag;
    TBoardView View{Board, Picture, Surface, Drag};
    TBoardScene() {
        LoadPicture(BenchPicture(kBoardPictureMegapixels).JpegFile, Picture);
        Board.Build(kBoardCells, kBoardCells);
        Board.ShufflePieces(30);
        View.SetArea(kAreaWidth, kAreaHeight);
        View.SetGap(1);
        View.LayoutBoard(false);
    }
};

void BM_DrawBoard(benchmark::State& state) {
    TBoardScene scene;
    for (auto _ : state) {
        scene.View.DrawBoard(false);
        benchmark::DoNotOptimize(scene.Surface.Bits());
        benchmark::ClobberMemory();
    }
    const TRect& r = scene.View.BoardRect();
    state.SetLabel(std::to_string(r.Width()) + "x" + std::to_string(r.Height()) + " board");
}
BENCHMARK(BM_DrawBoard)->Unit(benchmark::kMicrosecond);

// The floor of a full repaint: every pixel of the board rectangle written once, row by row, from
// a surface that already holds them.
void BM_CopyBoardArea(benchmark::State& state) {
    TBoardScene scene;
    TFastDIB target;
    target.SetSize(kAreaWidth, kAreaHeight, 32);
    const TRect& r = scene.View.BoardRect();
    const size_t rowBytes = size_t(r.Width()) * 4;
    for (auto _ : state) {
        for (int y = r.Top; y < r.Bottom; ++y)
            std::memcpy(target.Scanline(y) + size_t(r.Left) * 4,
                        scene.Surface.Scanline(y) + size_t(r.Left) * 4, rowBytes);
        benchmark::DoNotOptimize(target.Bits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyBoardArea)->Unit(benchmark::kMicrosecond);

// Answers nothing and shows nothing; a message during the benchmark spoils it.
class TSilentDialogs : public TDialogs {
  public:
    void MessageBox(QWidget*, const QString& text, const QString&, TMsgIcon) override {
        LastMessage = text;
    }
    int ShowModal(QDialog&) override { return mrCancel; }
    QString LastMessage;
};

// Sums the area of the board widget's paint events.
class TPaintCounter : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++Events;
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                Pixels += int64_t(r.width()) * r.height();
        }
        return false;
    }
    int64_t Events = 0;
    int64_t Pixels = 0;
};

void BM_DragMove(benchmark::State& state) {
    TSilentDialogs dialogs;
    TDialogs* previous = SetDialogs(&dialogs);
    TFixedRandom random;
    TRandomSource* previousRandom = SetProgramRandom(&random);
    const std::string file = BenchPicture(kBoardPictureMegapixels).JpegFile;
    PictureList().Clear();
    PictureList().Add(file);
    {
        TMainForm form;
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
        if (!view.DragPiece() || !dialogs.LastMessage.isEmpty()) {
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
                const TRect before = view.DragRect();
                form.ImgMainMouseMove(Qt::NoModifier, x, y);
                const TRect after = view.DragRect();
                const TRect both{std::min(before.Left, after.Left), std::min(before.Top, after.Top),
                                 std::max(before.Right, after.Right),
                                 std::max(before.Bottom, after.Bottom)};
                changed += int64_t(both.Width()) * both.Height();
                ++moves;
            }
            form.ImgMain->removeEventFilter(&counter);
            state.counters["paints_per_move"] = double(counter.Events) / double(moves);
            state.counters["painted_px"] = double(counter.Pixels) / double(moves);
            state.counters["changed_px"] = double(changed) / double(moves);
            if (!dialogs.LastMessage.isEmpty())
                state.SkipWithError(dialogs.LastMessage.toStdString().c_str());
            form.ImgMainMouseUp(Qt::LeftButton, Qt::NoModifier, x, y);
        }
    }
    PictureList().Clear();
    SetProgramRandom(previousRandom);
    SetDialogs(previous);
}
BENCHMARK(BM_DragMove)->Unit(benchmark::kMicrosecond);

} // namespace
