#pragma once
// The board model: which piece of the picture stands in which cell of the grid. It knows columns
// and rows only, never pixels.

#include <cstddef>
#include <cstdint>
#include <vector>

// A cell position: low byte column, high byte row. A byte of 255 names no cell.
using TCellId = uint16_t;

constexpr TCellId MakeCellId(uint8_t col, uint8_t row) {
    return TCellId(col | (row << 8));
}
constexpr uint8_t CellCol(TCellId cell) {
    return uint8_t(cell & 0xFF);
}
constexpr uint8_t CellRow(TCellId cell) {
    return uint8_t(cell >> 8);
}

// One piece: the cell where it stands now, then its home cell, which is also the region of the
// picture it shows. The two halves read as TCellIds.
struct TPiece {
    uint8_t Col;
    uint8_t Row;
    uint8_t HomeCol;
    uint8_t HomeRow;

    TCellId Cell() const { return MakeCellId(Col, Row); }
    TCellId HomeCell() const { return MakeCellId(HomeCol, HomeRow); }
    bool InPlace() const { return Col == HomeCol && Row == HomeRow; }
};
static_assert(sizeof(TPiece) == 4, "a piece is four bytes");

class TRandomSource;

class TBoard {
  public:
    // With no generator given, the program's generator shuffles.
    explicit TBoard(TRandomSource* random = nullptr) : FRandom(random) {}

    uint8_t ColCount() const { return FColCount; }
    uint8_t RowCount() const { return FRowCount; }
    bool IsEmpty() const { return FPieces.empty(); }
    // The piece whose home is column c, row r.
    TPiece& Piece(int c, int r) { return FPieces[size_t(c)][size_t(r)]; }
    const TPiece& Piece(int c, int r) const { return FPieces[size_t(c)][size_t(r)]; }

    // A fresh, assembled board of colCount x rowCount pieces.
    void Build(uint8_t colCount, uint8_t rowCount);
    // The percentage of pieces in their home cell, 0 to 100.
    uint8_t CorrectPercent() const;
    // Assembles the board, then swaps pieces picked at random until at most target percent of
    // them stand at home.
    void ShufflePieces(uint8_t target);
    // Exchanges the current cells of two pieces (which may be one piece).
    static void SwapCells(TPiece& a, TPiece& b);
    // The piece standing in cell, or nullptr.
    TPiece* PieceInCell(TCellId cell);
    // Moves every piece by dCol, dRow (each -1, 0 or +1), wrapping around the edges.
    void ShiftPieces(int8_t dCol, int8_t dRow);

  private:
    TRandomSource& Random() const;

    TRandomSource* FRandom;
    uint8_t FColCount = 0;
    uint8_t FRowCount = 0;
    // FPieces[c][r] is the piece whose home is column c, row r; pieces never move in the array.
    std::vector<std::vector<TPiece>> FPieces;
};
