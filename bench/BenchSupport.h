#pragma once
// What the benchmarks share: the pictures they are timed on, written by the suite itself into a
// folder of its own, the folders of names for the scan, and the figures the table is made of.

#include "forms/widgets/PreviewSize.h"
#include "pictures/FastDib.h"
#include "pictures/SmoothShrink.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

// The picture sizes timed, in megapixels; every picture is 4:3.
inline constexpr int kPictureSizes[] = {1, 6, 24, 48};

// The big board area, the box the board fits the picture into at game start (the area less the
// gaps of 8 x 6 cells and the frame); the preview's size is the game's own.
inline constexpr int kBoardAreaWidth = 813;
inline constexpr int kBoardAreaHeight = 613;
inline constexpr int kBoardFitWidth = 802;
inline constexpr int kBoardFitHeight = 604;

struct TBenchPicture {
    int Width = 0;
    int Height = 0;
    std::string JpegFile;
    std::string BmpFile;
    // The JPEG file's bytes, for the decoder alone.
    std::vector<uint8_t> JpegBytes;
    size_t BmpSize = 0;
};

// The folder everything is written into; removed when the program ends.
const std::string& BenchFolder();
// The picture of that many megapixels: JPEG (quality 90, 4:2:0) and 24-bit BMP files of the same
// painting, written on first use; a progressive one is written as JPEG alone.
const TBenchPicture& BenchPicture(int megapixels, bool progressive = false);
// A tiny JPEG, for warming up a process before its memory is measured.
const std::string& TinyJpegFile();
// A folder holding count files with picture names, made in random order; written on first use.
const std::string& NameFolder(int count);

// Megapixels as 4:3 sides: 4k x 3k with k chosen for the area.
void PictureSides(int megapixels, int& width, int& height);

// The picture work of a new game on jpegFile at the ratio given as the benchmark's second
// argument (1 or 2): the file read and decoded once, the board laid out and painted, the preview
// made and drawn, as the main window does it; rule says how pictures are shrunk above a ratio of 1.
void NewGamePictureWork(benchmark::State& state, const std::string& jpegFile, TResampling rule);
