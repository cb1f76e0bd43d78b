#include "forms/PreviewLoader.h"

#include "forms/PictureReading.h"
#include "forms/WaitCursor.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

#include <atomic>

namespace {

std::atomic<int> RunningDecodes{0};

} // namespace

// Where a worker's result goes: the loader while it lives. Read and cleared on the GUI thread
// only; the worker merely carries it back there.
struct TPreviewLoader::TShared {
    TPreviewLoader* Loader = nullptr;
};

TPreviewLoader::TPreviewLoader(QObject* parent, QWidget* preview, TPictureReader reader,
                               std::function<void(TPreviewResult&)> done)
    : QObject(parent), FPreview(preview), FReader(std::move(reader)), FDone(std::move(done)),
      FShared(std::make_shared<TShared>()) {
    FShared->Loader = this;
}

TPreviewLoader::~TPreviewLoader() {
    // A decode that still runs finishes on its own and its result is dropped.
    FShared->Loader = nullptr;
}

int TPreviewLoader::Running() {
    return RunningDecodes.load();
}

void TPreviewLoader::Request(TPreviewRequest request) {
    const uint64_t id = ++FNextId;
    FCurrent = id;
    if (!FWait)
        FWait = std::make_unique<TWaitCursorOver>(FPreview);
    if (FRunning) {
        // Only the newest request waits for the decode that runs.
        FWaiting = std::move(request);
        FWaitingId = id;
        return;
    }
    FWaitingId = id;
    Start(std::move(request));
}

void TPreviewLoader::Cancel() {
    FCurrent = 0;
    FWaiting.reset();
    FWait.reset();
}

void TPreviewLoader::Start(TPreviewRequest request) {
    FRunning = true;
    const uint64_t id = FWaitingId;
    ++RunningDecodes;
    std::shared_ptr<TShared> shared = FShared;
    QThreadPool::globalInstance()->start(
        [shared, id, reader = FReader, request = std::move(request)] {
            auto result = std::make_shared<TPreviewResult>();
            result->Request = request;
            try {
                ReadShownPicture(reader, request.File,
                                 [&] { ReadPreview(request.File, request.Area, result->Preview); });
            } catch (...) {
                result->Error = std::current_exception();
            }
            // Handed to the GUI thread through the application, which outlives every dialog.
            const bool posted = QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [shared, id, result] {
                    --RunningDecodes;
                    if (shared->Loader)
                        shared->Loader->Finished(id, *result);
                },
                Qt::QueuedConnection);
            if (!posted)
                --RunningDecodes;
        });
}

void TPreviewLoader::Finished(uint64_t id, TPreviewResult& result) {
    FRunning = false;
    if (FWaiting) {
        // A newer request waited: its decode starts, and this result is stale.
        TPreviewRequest next = std::move(*FWaiting);
        FWaiting.reset();
        Start(std::move(next));
    }
    if (id != FCurrent)
        return;
    FCurrent = 0;
    FWait.reset();
    FDone(result);
}
