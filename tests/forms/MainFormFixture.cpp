/*
 * Test helpers for the main window: a fixture that writes an 8 by 6 cell picture and builds shown
 * forms, functions that describe a board as a column-major vector of piece indices, and mouse
 * helpers that act on ImgMain. An arrangement can be read from what the surface shows, from the
 * model, or built as the assembled order and altered by Exchanged, so two of them can be compared.
 * Arrange rebuilds the board and draws it again, so the surface and the model agree before a test
 * reads either.
 */
#include "MainFormFixture.h"

#include "forms/widgets/ImageControl.h"
#include "writers/PictureWriters.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <cstring>

namespace {

constexpr int kCols = 8;
constexpr int kRows = 6;

// Column-major: with 6 rows, column 2, row 3 gives 2 * 6 + 3 = 15.
int CellIndex(TCellId cell, int rows) {
    return CellCol(cell) * rows + CellRow(cell);
}

} // namespace

TArrangement ShownArrangement(const TMainForm& form) {
    const TBoardView& view = form.View();
    const int cols = form.Board().ColCount(), rows = form.Board().RowCount();
    // A cell whose centre colour matches no home cell's colour stays -1.
    TArrangement shown(size_t(cols * rows), -1);
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r) {
            // The surface holds device pixels (the logical ones at a ratio of 1).
            const TPoint centre =
                RectCenter(view.Device().CellRect(MakeCellId(uint8_t(c), uint8_t(r)), true));
            // Each on-screen cell is named by the home cell whose colour it shows, found by
            // testing every home cell's colour.
            const TColor colour = form.Surface().Pixel(centre.X, centre.Y);
            for (int hc = 0; hc < cols; ++hc)
                for (int hr = 0; hr < rows; ++hr)
                    if (CellColour(hc, hr) == colour)
                        shown[size_t(c * rows + r)] = hc * rows + hr;
        }
    return shown;
}

TArrangement ModelArrangement(const TBoard& board) {
    const int cols = board.ColCount(), rows = board.RowCount();
    TArrangement model(size_t(cols * rows), -1);
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r)
            model[size_t(CellIndex(board.Piece(c, r).Cell(), rows))] = c * rows + r;
    return model;
}

TArrangement AssembledArrangement(int cols, int rows) {
    TArrangement a(size_t(cols * rows));
    // Every cell holds its own index: 8 by 6 gives 0 to 47.
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = int(i);
    return a;
}

TArrangement Exchanged(TArrangement a, int rows, TCellId first, TCellId second) {
    // `a` is taken by value, so the caller's arrangement is left as it was.
    std::swap(a[size_t(CellIndex(first, rows))], a[size_t(CellIndex(second, rows))]);
    return a;
}

void Arrange(TMainForm& form, const std::vector<std::pair<TCellId, TCellId>>& swaps) {
    TBoard& board = form.Board();
    // Rebuilding at the current size starts from the assembled order; the swaps then apply in the
    // given order.
    board.Build(board.ColCount(), board.RowCount());
    for (const auto& [first, second] : swaps)
        TBoard::SwapCells(*board.PieceInCell(first), *board.PieceInCell(second));
    form.DrawBoard();
}

bool SameSurface(const TFastDIB& a, const TFastDIB& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.Bpp() != b.Bpp())
        return false;
    // The size and depth checks come first, so memcmp only runs over two images of the same
    // layout.
    return std::memcmp(a.Bits(), b.Bits(), a.SizeImage()) == 0;
}

TFastDIB CopyOf(const TFastDIB& dib) {
    TFastDIB copy;
    copy.CopyFrom(dib);
    return copy;
}

int RedPixels(const TFastDIB& dib, const TRect& r) {
    int count = 0;
    // Half-open rectangle: Bottom and Right are not counted.
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (dib.Pixel(x, y) == clRed)
                ++count;
    return count;
}

void PressOn(TMainForm& form, QPoint p, Qt::MouseButton button) {
    // QTest takes a null point for "the middle of the widget"; no test presses at (0, 0).
    ASSERT_FALSE(p.isNull());
    QTest::mousePress(form.ImgMain, button, Qt::NoModifier, p);
}

void MoveTo(TMainForm& form, QPoint p, Qt::MouseButtons held) {
    // The event carries the held buttons, and its global position is mapped from the widget point.
    QMouseEvent move(QEvent::MouseMove, QPointF(p), form.ImgMain->mapToGlobal(QPointF(p)),
                     Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(form.ImgMain, &move);
}

void ReleaseAt(TMainForm& form, QPoint p, Qt::MouseButton button) {
    ASSERT_FALSE(p.isNull());
    QTest::mouseRelease(form.ImgMain, button, Qt::NoModifier, p);
}

// Library is built from Picture, so Picture must be declared before it in the class.
TMainFormTest::TMainFormTest()
    : Picture(Dir.Write("cells.bmp", EncodeBmp(CellPicture(kCols, kRows, 50, 50)))),
      Library({Picture}) {}

TMainFormTest::~TMainFormTest() = default;

std::unique_ptr<TMainForm> TMainFormTest::MakeForm() {
    auto form = std::make_unique<TMainForm>(Services());
    form->show();
    return form;
}

// ASSERT_* can only return from a void function, so the form and ratio come back through
// parameters.
void TMainFormTest::MakeScaledForm(std::unique_ptr<TMainForm>& form, double& ratio) {
    form = MakeForm();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ratio = form->devicePixelRatio();
    // The scaled runs must really be scaled.
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    if (!factor.isEmpty()) {
        ASSERT_NEAR(ratio, factor.toDouble(), 1e-4);
    }
}
