#include "game/Board.h"

#include "game/Random.h"

#include <utility>

// Every scan visits the pieces column by column, and within a column row by row.

TRandomSource& TBoard::Random() const {
    return FRandom ? *FRandom : ProgramRandom();
}

void TBoard::Build(uint8_t colCount, uint8_t rowCount) {
    FColCount = colCount;
    FRowCount = rowCount;
    FPieces.assign(colCount, std::vector<TPiece>(rowCount));
    for (uint8_t c = 0; c < FColCount; ++c)
        for (uint8_t r = 0; r < FRowCount; ++r)
            FPieces[c][r] = TPiece{c, r, c, r};
}

uint8_t TBoard::CorrectPercent() const {
    uint16_t inPlace = 0;
    for (const auto& column : FPieces)
        for (const TPiece& piece : column)
            if (piece.InPlace())
                ++inPlace;
    // Division first, then the product, each rounded at extended precision: this order makes
    // 21 of 35 pieces 59 %, not 60 %.
    const long double share = 100.0L / static_cast<long double>(FColCount * FRowCount);
    const long double percent = share * inPlace;
    return static_cast<uint8_t>(static_cast<int>(percent));
}

void TBoard::ShufflePieces(uint8_t target) {
    for (uint8_t c = 0; c < FColCount; ++c)
        for (uint8_t r = 0; r < FRowCount; ++r) {
            FPieces[c][r].Col = c;
            FPieces[c][r].Row = r;
        }
    TRandomSource& random = Random();
    random.Randomize();
    // Pieces are picked by their place in the array, that is by home cell.
    while (CorrectPercent() > target) {
        const uint32_t c1 = random.Random(FColCount);
        const uint32_t r1 = random.Random(FRowCount);
        const uint32_t c2 = random.Random(FColCount);
        const uint32_t r2 = random.Random(FRowCount);
        SwapCells(FPieces[c1][r1], FPieces[c2][r2]);
    }
}

void TBoard::SwapCells(TPiece& a, TPiece& b) {
    std::swap(a.Col, b.Col);
    std::swap(a.Row, b.Row);
}

TPiece* TBoard::PieceInCell(TCellId cell) {
    for (auto& column : FPieces)
        for (TPiece& piece : column)
            if (piece.Col == CellCol(cell) && piece.Row == CellRow(cell))
                return &piece;
    return nullptr;
}

void TBoard::ShiftPieces(int8_t dCol, int8_t dRow) {
    for (auto& column : FPieces)
        for (TPiece& piece : column) {
            const int v = piece.Col + dCol;
            piece.Col = v > FColCount - 1 ? 0 : v < 0 ? FColCount - 1 : uint8_t(v);
            const int w = piece.Row + dRow;
            piece.Row = w > FRowCount - 1 ? 0 : w < 0 ? FRowCount - 1 : uint8_t(w);
        }
}
