// Fuzz target: the bytes are a player's actions on the real main window (Qt's offscreen platform,
// two screens of ratios 1 and 2); after each one the window must agree with the game's model.

#include "PlayerActions.h"

#include "forms/QtSettings.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

TPlayerActions* Actions = nullptr;

void Fail(const char* what) {
    std::fprintf(stderr, "player actions: %s\n", what);
    std::abort();
}

// What a run played, for its report; libFuzzer ends a timed run through exit().
void ReportCounts() {
    if (Actions)
        std::fprintf(stderr, "player actions: %llu played, %llu drops, %llu wins\n",
                     static_cast<unsigned long long>(Actions->ActionsPlayed()),
                     static_cast<unsigned long long>(Actions->DropsPlayed()),
                     static_cast<unsigned long long>(Actions->WinsSeen()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    char folder[] = "/tmp/quadrela-actions-XXXXXX";
    if (!mkdtemp(folder))
        Fail("no temporary folder for the pictures");
    UseTwoOffscreenScreens(folder);
    // Never destroyed: at the program's exit Qt's own globals may already be gone.
    new QApplication(*argc, *argv);
    QApplication::setApplicationName(QStringLiteral("Quadrela"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    KeepNoSettings();
    Actions = new TPlayerActions(folder);
    std::atexit(ReportCounts);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string failure = Actions->Play(data, size);
    if (!failure.empty())
        Fail(failure.c_str());
    return 0;
}
