// The board's device picture made while its picture decodes: what the shrink's thread is told,
// and how it ends when the decode fails.

#include "game/DevicePictureStream.h"
#include "support/Rasters.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// A 40 x 30 picture in two cells each way, each 20 x 15 shrunk to 12 x 9.
TDevicePictureStream::TPlanner TwoByTwo() {
    return [](const TFastDIB&, TDevicePictureStream::TPlan& plan) {
        plan.Columns = {{0, 20, 0, 20, 0, 12}, {20, 40, 20, 40, 12, 24}};
        plan.Rows = {{0, 15, 0, 15, 0, 9}, {15, 30, 15, 30, 9, 18}};
        plan.Width = 24;
        plan.Height = 18;
        return true;
    };
}

// The picture the plan makes of full, shrunk at once.
TFastDIB ShrunkTwoByTwo(const TFastDIB& full) {
    TFastDIB expected;
    expected.SetSize(24, 18, 24);
    TDevicePictureStream::TPlan plan;
    TwoByTwo()(full, plan);
    ShrinkPartsSmoothly(full, expected, plan.Columns, plan.Rows);
    return expected;
}

TFastDIB Stripes() {
    TFastDIB dib;
    dib.SetSize(40, 30, 24);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            dib.SetPixel(x, y, RGBColor(uint8_t(x * 6), uint8_t(y * 8), uint8_t((x ^ y) * 4)));
    return dib;
}

} // namespace

// Rows told a few at a time, as the decoder tells them, give the picture shrunk part by part.
TEST(DevicePictureStream, RowsToldAsTheyComeGiveTheShrunkPicture) {
    const TFastDIB full = Stripes();
    TFastDIB decoding;
    decoding.SetSize(40, 30, 24);
    TDevicePictureStream stream(TwoByTwo());
    stream.Begin(decoding);
    for (int y = 0; y < 30; y += 2) {
        for (int k = y; k < y + 2; ++k)
            std::memcpy(decoding.Scanline(k), full.Scanline(k), size_t(full.BytesPerLine()));
        stream.RowsDone(y + 2);
    }
    stream.End(true);
    TFastDIB made;
    ASSERT_TRUE(stream.Take(made));
    EXPECT_TRUE(SameRaster(made, ShrunkTwoByTwo(full)));
}

// The shrink holds a share in the pixels it reads: the picture handed on to another holder and
// freed there while its rows are still to be told leaves the rows the shrink reads as they were,
// even when the memory of a freed picture is handed out again at once.
TEST(DevicePictureStream, ThePixelsStayWithTheShrinkWhoeverHoldsThePicture) {
    const TFastDIB full = Stripes();
    TFastDIB decoding;
    decoding.CopyFrom(full);
    TDevicePictureStream stream(TwoByTwo());
    stream.Begin(decoding);
    {
        TFastDIB holder(std::move(decoding));
        holder.SetSize(0, 0, 24);
    }
    TFastDIB foreign;
    foreign.SetSize(40, 30, 24);
    foreign.Fill(clRed);
    stream.RowsDone(30);
    stream.End(true);
    TFastDIB made;
    ASSERT_TRUE(stream.Take(made));
    EXPECT_TRUE(SameRaster(made, ShrunkTwoByTwo(full)));
}

// A decode that fails part way stops the shrink, which waits for rows that will not come: the end
// returns, and nothing is handed over.
TEST(DevicePictureStream, AFailedDecodeStopsTheShrinkAndGivesNothing) {
    TFastDIB decoding;
    decoding.SetSize(40, 30, 24);
    TDevicePictureStream stream(TwoByTwo());
    stream.Begin(decoding);
    stream.RowsDone(6);
    // Time for the shrink's thread to come to the rows it waits for.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    stream.End(false);
    TFastDIB made;
    EXPECT_FALSE(stream.Take(made));
    EXPECT_TRUE(made.IsEmpty());
}
