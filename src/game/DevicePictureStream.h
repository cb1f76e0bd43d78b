#pragma once
// The board's device picture made while its picture is still being decoded: on a second thread,
// each row of cells is shrunk as soon as the decoder has written the rows of the picture it reads,
// so that little of the shrink is left when the last row comes.

#include "pictures/DecodedRows.h"
#include "pictures/FastDib.h"
#include "pictures/SmoothShrink.h"

#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <vector>

class TDevicePictureStream final : public TDecodedRows, public TRowsInProgress {
  public:
    // What to make of the picture: parts of its columns and rows (ShrinkPartsSmoothly) and the
    // size of the device picture.
    struct TPlan {
        std::vector<TShrinkPart> Columns, Rows;
        int Width = 0, Height = 0;
    };
    // plan is asked on the decoding thread, once the picture has its size; false makes nothing.
    using TPlanner = std::function<bool(const TFastDIB& picture, TPlan& plan)>;

    explicit TDevicePictureStream(TPlanner planner) : FPlanner(std::move(planner)) {}
    // Stops the shrink and waits for it: nothing reads the picture afterwards.
    ~TDevicePictureStream() override;
    TDevicePictureStream(const TDevicePictureStream&) = delete;
    TDevicePictureStream& operator=(const TDevicePictureStream&) = delete;

    void Begin(const TFastDIB& picture) override;
    void RowsDone(int end) override;
    void End(bool complete) override;
    bool WaitForRows(int end) override;

    // Waits for the device picture and hands it over (24 bits, in the picture's own colours):
    // false when none was begun or it could not be made.
    bool Take(TFastDIB& device);

  private:
    void Stop();

    TPlanner FPlanner;
    std::mutex FMutex;
    std::condition_variable FRowsCame;
    int FRows = 0;
    int FWanted = 0;
    bool FStopped = false;
    std::future<void> FShrink;
    // Written by the shrink's thread, read once it has ended.
    TFastDIB FDevice;
    bool FMade = false;
};
