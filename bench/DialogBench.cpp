// The new-game dialog opened with a big progressive photo as its chosen picture, as the player
// clicks "Новая Игра": the time from the dialog's creation to its first paint, and to the paint
// of the chosen picture's preview. Both at a device pixel ratio of 1, where the preview reads the
// photo at full size.

#include "BenchSupport.h"
#include "BenchWindows.h"

#include "forms/NewGameFrm.h"
#include "forms/PreviewLoader.h"
#include "forms/Screen.h"
#include "forms/Services.h"
#include "forms/widgets/ImageControl.h"
#include "pictures/PictureList.h"
#include "support/ScriptedRandom.h"

#include <QApplication>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace {

enum class TDialogMoment { FirstPaint, PreviewShown };

// Counts the paints of the preview made once the chosen picture's preview has come.
class TPreviewPaints : public QObject {
  public:
    explicit TPreviewPaints(const TNewGameForm& dialog) : FDialog(dialog) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !FDialog.PreviewPending())
            ++Events;
        return false;
    }
    int Events = 0;

  private:
    const TNewGameForm& FDialog;
};

void ProcessEventsUntil(const std::function<bool()>& done) {
    while (!done())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Opens the dialog, waits for the moment and returns the seconds from the creation to it. The
// preview is always waited for before the dialog goes, so that no decode of one opening runs into
// the next; false when the preview did not come.
bool OpenDialog(const TServices& services, TDialogMoment moment, double& seconds) {
    const auto start = std::chrono::steady_clock::now();
    TNewGameForm dialog(services);
    TPaintCounter dialogPaints;
    TPreviewPaints previewPaints(dialog);
    dialog.installEventFilter(&dialogPaints);
    dialog.ImgPreview->installEventFilter(&previewPaints);
    PlaceOnScreenOfRatio(dialog, 1);
    dialog.show();
    ProcessEventsUntil([&] { return dialogPaints.Events > 0; });
    if (moment == TDialogMoment::PreviewShown)
        ProcessEventsUntil([&] { return previewPaints.Events > 0; });
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ProcessEventsUntil([] { return TPreviewLoader::Running() == 0; });
    const bool shown = dialog.BtnNewGame->isEnabled();
    dialog.hide();
    return shown;
}

void NewGameDialog(benchmark::State& state, TDialogMoment moment) {
    const TBenchPicture& picture = BenchPicture(int(state.range(0)), true);
    TBenchServices bench(picture.JpegFile);
    const TServices& services = bench.Services;
    TSilentDialogs& dialogs = bench.Dialogs;
    // One opening first, untimed: the worker thread, the fonts and the file's pages are ready.
    double seconds = 0;
    OpenDialog(services, moment, seconds);
    for (auto _ : state) {
        if (!OpenDialog(services, moment, seconds) || !dialogs.LastMessage.isEmpty()) {
            state.SkipWithError(dialogs.LastMessage.isEmpty()
                                    ? "the preview did not come"
                                    : dialogs.LastMessage.toStdString().c_str());
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.SetLabel(std::to_string(picture.Width) + "x" + std::to_string(picture.Height) +
                   " progressive");
}

void BM_NewGameDialog_FirstPaint(benchmark::State& state) {
    NewGameDialog(state, TDialogMoment::FirstPaint);
}
// Each opening waits for the photo's decode, so a few are enough.
BENCHMARK(BM_NewGameDialog_FirstPaint)
    ->Arg(24)
    ->UseManualTime()
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

void BM_NewGameDialog_PreviewShown(benchmark::State& state) {
    NewGameDialog(state, TDialogMoment::PreviewShown);
}
BENCHMARK(BM_NewGameDialog_PreviewShown)
    ->Arg(24)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
