#pragma once
// A board cell named by its column and row, as the tests write them.

#include "game/Board.h"

constexpr TCellId Cell(int c, int r) {
    return MakeCellId(uint8_t(c), uint8_t(r));
}
