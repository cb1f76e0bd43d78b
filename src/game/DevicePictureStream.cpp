/*
 * Makes a layout's device picture on a second thread while the picture decodes. Begin gets a plan
 * and starts the smooth shrink, handing it the stream itself. WaitForRows blocks until RowsDone or
 * End report enough decoded rows, or Stop ends the wait. Take waits for the thread and hands over
 * its result.
 */
#include "game/DevicePictureStream.h"

#include <climits>
#include <memory>
#include <system_error>

TDevicePictureStream::~TDevicePictureStream() {
    Stop();
}

void TDevicePictureStream::Begin(const TFastDIB& picture) {
    try {
        // The planner is asked once; what it refers to may be gone afterwards.
        const TPlanner planner = std::move(FPlanner);
        FPlanner = nullptr;
        auto plan = std::make_shared<TPlan>();
        if (!planner || !planner(picture, *plan))
            return;
        const TPixelRows rows(picture);
        // The thread captures this, so Stop (also run by the destructor) waits for it before the
        // members go.
        FShrink = std::async(std::launch::async, [this, rows, plan] {
            try {
                TFastDIB device;
                device.SetSize(plan->Width, plan->Height, rows.Bpp());
                FMade = ShrinkPartsSmoothly(rows, *this, device, plan->Columns, plan->Rows);
                if (FMade)
                    FDevice.Swap(device);
            } catch (...) {
                // Made the usual way at the layout instead, which tells the error.
                FMade = false;
            }
        });
    } catch (...) {
        // No plan, or no thread to be had: the layout makes the picture.
    }
}

void TDevicePictureStream::RowsDone(int end) {
    const std::lock_guard<std::mutex> lock(FMutex);
    FRows = end;
    // FWanted of 0 means nothing waits; a waiter is woken only once its row has come.
    if (FWanted > 0 && end >= FWanted)
        FRowsCame.notify_one();
}

void TDevicePictureStream::End(bool complete) {
    if (!complete) {
        Stop();
        return;
    }
    const std::lock_guard<std::mutex> lock(FMutex);
    // INT_MAX meets any wanted end, so every later wait returns at once.
    FRows = INT_MAX;
    FRowsCame.notify_one();
}

bool TDevicePictureStream::WaitForRows(int end) {
    std::unique_lock<std::mutex> lock(FMutex);
    FWanted = end;
    FRowsCame.wait(lock, [&] { return FStopped || FRows >= end; });
    FWanted = 0;
    // False after Stop, so no wait outlasts a decode that ended early.
    return !FStopped;
}

bool TDevicePictureStream::Take(TFastDIB& device) {
    if (!FShrink.valid())
        return false;
    FShrink.wait();
    if (!FMade)
        return false;
    device.Swap(FDevice);
    // Cleared, so a second Take returns false.
    FMade = false;
    return true;
}

void TDevicePictureStream::Stop() {
    {
        const std::lock_guard<std::mutex> lock(FMutex);
        FStopped = true;
        FRowsCame.notify_one();
    }
    if (FShrink.valid())
        FShrink.wait();
}
