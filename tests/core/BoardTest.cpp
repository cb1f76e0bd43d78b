/*
 * Tests TBoard, a grid of pieces that each hold a current cell and a home cell. A board starts
 * assembled after Build and is changed by SwapCells, by ShiftPieces, which moves every piece with
 * wrap-around, and by ShufflePieces, which swaps random pairs until CorrectPercent is at or below
 * a target. TScriptedRandom hands out fixed draws and records their bounds, so the order of draws
 * can be checked. The helpers read the arrangement column by column and count the pieces that are
 * home.
 */
#include "game/Board.h"
#include "game/Random.h"
#include "support/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <tuple>
#include <vector>

namespace {

// The current cells of all pieces, in home order.
std::vector<TCellId> Arrangement(const TBoard& board) {
    // Column is the outer loop and row the inner one, so piece (c, r) lands at index c * RowCount
    // + r. Tests compare these vectors element by element.
    std::vector<TCellId> cells;
    for (int c = 0; c < board.ColCount(); ++c)
        for (int r = 0; r < board.RowCount(); ++r)
            cells.push_back(board.Piece(c, r).Cell());
    return cells;
}

// Requires every cell to be distinct and inside the grid. With one piece per home cell, this means
// each cell holds exactly one piece.
bool IsPermutationOfCells(const TBoard& board) {
    const std::vector<TCellId> cells = Arrangement(board);
    std::set<TCellId> distinct(cells.begin(), cells.end());
    if (distinct.size() != cells.size())
        return false;
    for (TCellId cell : cells)
        if (CellCol(cell) >= board.ColCount() || CellRow(cell) >= board.RowCount())
            return false;
    return true;
}

int InPlaceCount(const TBoard& board) {
    int n = 0;
    for (int c = 0; c < board.ColCount(); ++c)
        for (int r = 0; r < board.RowCount(); ++r)
            n += board.Piece(c, r).InPlace();
    return n;
}

// Leaves exactly n pieces in place: the pieces after the first n (in scan order) are rotated
// through one another's cells, which leaves none of them at home.
void ArrangeWithInPlace(TBoard& board, int n) {
    // Pointers are taken once. Swaps move cells, not pieces, so each pointer stays on the same
    // piece throughout.
    std::vector<TPiece*> pieces;
    for (int c = 0; c < board.ColCount(); ++c)
        for (int r = 0; r < board.RowCount(); ++r)
            pieces.push_back(&board.Piece(c, r));
    // Swapping neighbours in turn leaves piece i on the first cell of piece i + 1, and the last
    // piece on the first piece's cell. For n = total - 1 the loop runs zero times and every piece
    // stays home, which is why that count is skipped below.
    for (size_t i = size_t(n); i + 1 < pieces.size(); ++i)
        TBoard::SwapCells(*pieces[i], *pieces[i + 1]);
}

} // namespace

TEST(BoardBuild, EveryPieceStartsAtHome) {
    TBoard board;
    for (auto [cols, rows] : {std::pair{2, 2}, {8, 6}, {10, 2}, {3, 10}, {10, 10}}) {
        board.Build(uint8_t(cols), uint8_t(rows));
        ASSERT_EQ(board.ColCount(), cols);
        ASSERT_EQ(board.RowCount(), rows);
        for (int c = 0; c < cols; ++c)
            for (int r = 0; r < rows; ++r) {
                const TPiece& p = board.Piece(c, r);
                // Right after Build, each piece's position and home agree in both column and row.
                EXPECT_EQ(std::tie(p.Col, p.Row, p.HomeCol, p.HomeRow),
                          std::make_tuple(uint8_t(c), uint8_t(r), uint8_t(c), uint8_t(r)));
            }
        EXPECT_EQ(board.CorrectPercent(), 100);
    }
}

TEST(BoardCells, PieceHalvesReadAsCellIds) {
    const TPiece p{3, 2, 7, 5};
    // A cell id holds the row in the high byte and the column in the low byte, so row 2, column 3
    // gives 0x0203.
    EXPECT_EQ(p.Cell(), 0x0203);
    EXPECT_EQ(p.HomeCell(), 0x0507);
    // The bytes of a piece in memory are the two cell ids, little-endian.
    uint16_t halves[2];
    // Reading through memcpy pins the field order Col, Row, HomeCol, HomeRow, with the home cell
    // starting at byte 2.
    std::memcpy(halves, &p, sizeof halves);
    EXPECT_EQ(halves[0], p.Cell());
    EXPECT_EQ(halves[1], p.HomeCell());
}

// Every grid from 2 x 2 to 10 x 10 and every count of pieces in place: the floor of the exact
// share, except for three counts where the division comes out a hair below the whole number.
TEST(BoardCorrectPercent, WholeTableAgainstTheExactFloor) {
    // Each pair is (pieces in place, total pieces). 100 * 21 / 35 is exactly 60 but 59 is
    // expected; likewise 21 of 70 gives 29 and 42 of 70 gives 59.
    const std::set<std::tuple<int, int>> oneLess = {{21, 35}, {21, 70}, {42, 70}};
    TBoard board;
    for (int cols = 2; cols <= 10; ++cols)
        for (int rows = 2; rows <= 10; ++rows) {
            const int total = cols * rows;
            for (int n = 0; n <= total; ++n) {
                if (n == total - 1)
                    continue; // one piece cannot be the only one away from home
                board.Build(uint8_t(cols), uint8_t(rows));
                ArrangeWithInPlace(board, n);
                // The ASSERT confirms the helper really produced n pieces home before the
                // percentage is judged.
                ASSERT_EQ(InPlaceCount(board), n);
                const int expected = 100 * n / total - (oneLess.count({n, total}) ? 1 : 0);
                EXPECT_EQ(board.CorrectPercent(), expected)
                    << n << " of " << total << " on " << cols << " x " << rows;
            }
        }
}

TEST(BoardCorrectPercent, NamedExamples) {
    struct TCase {
        int Cols, Rows, InPlace, Percent;
    };
    // Each row is {columns, rows, in place, percent}. The transposed grids 5 x 7 and 7 x 5 give
    // the same result from the same counts, and 3 x 3 with one piece home gives 100 / 9 floored to
    // 11.
    const TCase cases[] = {{5, 7, 21, 59},  {7, 5, 21, 59},   {7, 10, 21, 29},
                           {10, 7, 42, 59}, {3, 3, 1, 11},    {2, 2, 2, 50},
                           {5, 7, 35, 100}, {7, 10, 70, 100}, {10, 7, 70, 100}};
    TBoard board;
    for (const TCase& c : cases) {
        board.Build(uint8_t(c.Cols), uint8_t(c.Rows));
        ArrangeWithInPlace(board, c.InPlace);
        EXPECT_EQ(board.CorrectPercent(), c.Percent) << c.InPlace << " of " << c.Cols * c.Rows;
    }
}

TEST(BoardShuffle, PicksPiecesByHomeIndexInTheStatedOrder) {
    // 2 x 2 with target 70: the first pass names one piece twice and changes nothing, the second
    // swaps (0, 0) with (1, 1), which leaves 50 % and ends the shuffle.
    TScriptedRandom random({0, 0, 0, 0, 0, 0, 1, 1});
    TBoard board(&random);
    board.Build(2, 2);
    board.ShufflePieces(70);
    // The generator is seeded once for the shuffle.
    EXPECT_EQ(random.Seeds, 1);
    // Every draw is bounded by 2, the column and row counts. The eight draws are two attempted
    // swaps of four draws each.
    EXPECT_EQ(random.Bounds, (std::vector<uint32_t>{2, 2, 2, 2, 2, 2, 2, 2}));
    EXPECT_EQ(board.CorrectPercent(), 50);
    EXPECT_EQ(board.Piece(0, 0).Cell(), MakeCellId(1, 1));
    EXPECT_EQ(board.Piece(1, 1).Cell(), MakeCellId(0, 0));
}

TEST(BoardShuffle, DrawsColumnRowColumnRow) {
    // On 3 columns x 2 rows the bounds alternate 3, 2, 3, 2.
    TScriptedRandom random({2, 1, 0, 0});
    TBoard board(&random);
    board.Build(3, 2);
    board.ShufflePieces(80); // one swap of two pieces leaves 4 of 6, 66 %
    // The bounds are column then row for the first piece, then for the second. Here that draws (2,
    // 1) and then (0, 0).
    EXPECT_EQ(random.Bounds, (std::vector<uint32_t>{3, 2, 3, 2}));
    EXPECT_EQ(board.Piece(2, 1).Cell(), MakeCellId(0, 0));
    EXPECT_EQ(board.Piece(0, 0).Cell(), MakeCellId(2, 1));
}

TEST(BoardShuffle, StartsFromTheAssembledBoard) {
    // A board left shifted by an earlier game is put back home before the swaps.
    TScriptedRandom random({0, 0, 1, 0});
    TBoard board(&random);
    board.Build(2, 2);
    // One column step on two columns leaves no piece home, so the shuffle must first restore the
    // board. The draws (0, 0) and (1, 0) then swap only row 0, leaving both pieces of row 1 home
    // for 50 %.
    board.ShiftPieces(1, 0);
    ASSERT_EQ(board.CorrectPercent(), 0);
    board.ShufflePieces(60);
    EXPECT_EQ(board.CorrectPercent(), 50);
    EXPECT_EQ(board.Piece(0, 1).Cell(), MakeCellId(0, 1));
}

TEST(BoardShuffle, TargetOfAHundredSwapsNothing) {
    TScriptedRandom random;
    TBoard board(&random);
    board.Build(8, 6);
    // An assembled board is already at 100 %, which meets the target, so no piece is drawn.
    board.ShufflePieces(100);
    EXPECT_TRUE(random.Bounds.empty());
    EXPECT_EQ(board.CorrectPercent(), 100);
}

TEST(BoardShuffle, ClockSeededShuffleReachesItsTarget) {
    struct TCase {
        int Cols, Rows, Target;
    };
    const TCase cases[] = {{2, 2, 0}, {2, 2, 70}, {8, 6, 30}, {8, 6, 0}, {10, 10, 70}, {10, 2, 0}};
    // The default generator makes the arrangement differ between runs, so only bounds on the
    // result are checked.
    TBoard board; // the program's generator
    for (const TCase& c : cases) {
        board.Build(uint8_t(c.Cols), uint8_t(c.Rows));
        board.ShufflePieces(uint8_t(c.Target));
        EXPECT_LE(board.CorrectPercent(), c.Target);
        EXPECT_TRUE(IsPermutationOfCells(board));
        if (c.Target == 0) {
            EXPECT_EQ(InPlaceCount(board), 0);
        }
        // A 2 x 2 board cannot have exactly three pieces home. The first swap of two different
        // pieces already gives 50 %, at most 70, so the result is always 50.
        if (c.Cols == 2 && c.Rows == 2 && c.Target == 70) {
            EXPECT_EQ(board.CorrectPercent(), 50);
        }
    }
}

TEST(BoardSwap, ExchangesCurrentCellsOnly) {
    TBoard board;
    board.Build(3, 3);
    TBoard::SwapCells(board.Piece(0, 0), board.Piece(2, 1));
    EXPECT_EQ(board.Piece(0, 0).Cell(), MakeCellId(2, 1));
    EXPECT_EQ(board.Piece(2, 1).Cell(), MakeCellId(0, 0));
    EXPECT_EQ(board.Piece(0, 0).HomeCell(), MakeCellId(0, 0));
    // Swapping a piece with itself leaves its cell unchanged.
    TBoard::SwapCells(board.Piece(1, 1), board.Piece(1, 1));
    EXPECT_EQ(board.Piece(1, 1).Cell(), MakeCellId(1, 1));
    EXPECT_TRUE(IsPermutationOfCells(board));
}

TEST(BoardPieceInCell, FindsTheOnePieceOrNone) {
    TBoard board;
    board.Build(8, 6);
    board.ShiftPieces(1, 1);
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 6; ++r) {
            const TPiece* p = board.PieceInCell(MakeCellId(uint8_t(c), uint8_t(r)));
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->Cell(), MakeCellId(uint8_t(c), uint8_t(r)));
            // After a shift by (1, 1), cell (c, r) holds the piece whose home is one column and
            // one row back, with wrap-around. Adding 7 mod 8 and 5 mod 6 subtracts one.
            EXPECT_EQ(p, &board.Piece((c + 7) % 8, (r + 5) % 6));
        }
    // A column or row of 255, or one equal to the grid size, lies outside the 8 x 6 board. Each
    // such lookup must give nullptr.
    for (TCellId outside : {MakeCellId(255, 0), MakeCellId(8, 0), MakeCellId(0, 255),
                            MakeCellId(0, 6), MakeCellId(255, 255)})
        EXPECT_EQ(board.PieceInCell(outside), nullptr) << std::hex << outside;
}

TEST(BoardShift, EachStepMovesEveryPieceWithWrapAround) {
    struct TCase {
        int8_t DCol, DRow;
    };
    const TCase steps[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    for (const TCase& s : steps) {
        TBoard board;
        board.Build(4, 3);
        // One swap first means the shift is tested on an arrangement other than the assembled one.
        TBoard::SwapCells(board.Piece(0, 0), board.Piece(3, 2));
        const std::vector<TCellId> before = Arrangement(board);
        board.ShiftPieces(s.DCol, s.DRow);
        const std::vector<TCellId> after = Arrangement(board);
        for (size_t i = 0; i < before.size(); ++i) {
            // Adding 4 and 3 keeps the value non-negative before %, so a step of -1 from column 0
            // gives column 3.
            const int col = (CellCol(before[i]) + s.DCol + 4) % 4;
            const int row = (CellRow(before[i]) + s.DRow + 3) % 3;
            EXPECT_EQ(after[i], MakeCellId(uint8_t(col), uint8_t(row)))
                << int(s.DCol) << "," << int(s.DRow) << " piece " << i;
        }
        EXPECT_TRUE(IsPermutationOfCells(board));
    }
}

TEST(BoardShift, FullTurnsAndOppositeStepsGiveTheArrangementBack) {
    TBoard board;
    board.Build(7, 5);
    board.ShufflePieces(30);
    const std::vector<TCellId> start = Arrangement(board);
    // Seven one-column steps on seven columns are a full turn, as are five row steps on five rows.
    for (int i = 0; i < 7; ++i)
        board.ShiftPieces(1, 0);
    EXPECT_EQ(Arrangement(board), start);
    for (int i = 0; i < 5; ++i)
        board.ShiftPieces(0, -1);
    EXPECT_EQ(Arrangement(board), start);
    board.ShiftPieces(0, -1);
    board.ShiftPieces(0, 1);
    EXPECT_EQ(Arrangement(board), start);
    // A single step moves every piece, so the arrangement cannot match the start.
    board.ShiftPieces(-1, 0);
    EXPECT_NE(Arrangement(board), start);
}

TEST(BoardShift, AssembledPictureMovedOneColumnHasNoPieceInPlace) {
    TBoard board;
    board.Build(8, 6);
    // On eight columns a one-column shift puts every piece on a cell other than its home.
    board.ShiftPieces(1, 0);
    EXPECT_EQ(InPlaceCount(board), 0);
    EXPECT_EQ(board.CorrectPercent(), 0);
}
