#pragma once
// Previews read on a worker thread, so that a dialog answers the player while a big picture
// decodes. The worker is handed the file name and the preview area and hands back the preview or
// its error; nothing else is shared with it. The newest request wins: a result asked for before it
// is dropped, and while one decode runs only the newest of the requests made meanwhile waits for
// it. The wait cursor shows over the preview's control while the current request decodes; the
// rest of the window keeps its cursor, since it answers the player meanwhile.

#include "core/DeviceScale.h"
#include "forms/PictureReading.h"
#include "pictures/FastDib.h"
#include "pictures/Preview.h"

#include <QObject>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QWidget;
class TWaitCursorOver;

struct TPreviewRequest {
    std::string File;
    TDeviceArea Area;
};

// A preview as ReadPreview makes it, or the error it raised.
struct TPreviewResult {
    TPreviewRequest Request;
    TFastDIB Preview;
    std::exception_ptr Error;
};

class TPreviewLoader : public QObject {
    Q_OBJECT
  public:
    // Reads go through reader on the worker. done runs on the GUI thread with the result of the
    // current request, and only for it. The wait cursor shows over preview, the control that shows
    // the results.
    TPreviewLoader(QObject* parent, QWidget* preview, TPictureReader reader,
                   std::function<void(TPreviewResult&)> done);
    ~TPreviewLoader() override;

    // Reads request's preview on a worker thread; every earlier request is forgotten.
    void Request(TPreviewRequest request);
    // Forgets every request: no result comes for them.
    void Cancel();
    // A request waits for its result.
    bool Busy() const { return FCurrent != 0; }

    // Decodes program-wide whose result has not yet come back to the GUI thread, stale ones
    // included.
    static int Running();

  private:
    struct TShared;
    void Start(TPreviewRequest request);
    void Finished(uint64_t id, TPreviewResult& result);

    QWidget* FPreview;
    TPictureReader FReader;
    std::function<void(TPreviewResult&)> FDone;
    std::shared_ptr<TShared> FShared;
    // The id of the current request (0: none), of the request that runs, and the newest one that
    // waits for it.
    uint64_t FCurrent = 0;
    uint64_t FNextId = 0;
    bool FRunning = false;
    std::optional<TPreviewRequest> FWaiting;
    uint64_t FWaitingId = 0;
    std::unique_ptr<TWaitCursorOver> FWait;
};
