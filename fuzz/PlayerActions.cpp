/*
 * Plays one fuzz input as a player's session on a fresh main window, then reports the first
 * disagreement between what the window shows and the game's model. TPlayerActions forwards to
 * TImpl, which owns a three-picture library written to the folder (one of them unreadable), an
 * input-seeded random source and a fixed-size screen, and hands them to each window through
 * TServices. TImpl is also the window's dialogs seam, so message boxes and the new-game dialog are
 * answered from the same byte stream as the mouse, keys and buttons. After every action the
 * pending events are delivered, then Check compares the board, the gauge, the completion state and
 * the painted surface with the model. The counters of actions, drops and wins add up over all
 * inputs of the process.
 */
#include "PlayerActions.h"

#include "forms/Dialogs.h"
#include "forms/MainFrm.h"
#include "forms/NewGameFrm.h"
#include "forms/Screen.h"
#include "forms/Services.h"
#include "forms/widgets/Gauge.h"
#include "forms/widgets/ImageControl.h"
#include "game/Random.h"
#include "pictures/PictureList.h"
#include "writers/PictureWriters.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

namespace {

// Long enough to win a small game by chance, short enough that an input stays quick.
constexpr int kMaxActions = 600;

// Only a message box with exactly this text counts as the completion message, for the win counter
// and its checks.
const QString kWonText = QStringLiteral("Картинка собрана!");

// The bytes of one input, read front to back; past the end every byte is 0.
class TByteReader {
  public:
    TByteReader(const uint8_t* data, size_t size) : FData(data), FSize(size) {}
    uint8_t Next() { return FPos < FSize ? FData[FPos++] : 0; }
    // The value runs from 0 to 65535, so callers reduce it with %.
    int Next16() { return Next() | (Next() << 8); }
    // Play stops before any action that would start at the end; an action begun earlier reads
    // zeros for the bytes it lacks.
    bool Done() const { return FPos >= FSize; }

  private:
    const uint8_t* FData;
    size_t FSize;
    size_t FPos = 0;
};

// The program's generator, seeded by the input instead of the clock, so that an input always
// plays the same games.
class TSeededRandom : public TRandomSource {
  public:
    void Seed(uint32_t seed) { FEngine.seed(seed); }
    // Left empty, so nothing the window does replaces the seed that Play set.
    void Randomize() override {}
    uint32_t Random(uint32_t n) override {
        // An even choice among 0 to n - 1; n = 6 gives 0 to 5.
        return std::uniform_int_distribution<uint32_t>(0, n - 1)(FEngine);
    }

  private:
    std::mt19937 FEngine;
};

// A colourful picture without a white pixel: a white cell on the board is always a hole.
TFastDIB Picture(int width, int height) {
    // Red and green run from 30 to 229, because x < width keeps 200 * x / width below 200. Blue
    // takes 0, 60, 120 or 180 in bands of 7 by 5 pixels. No pixel reaches white, which is what
    // CheckSurface's white-cell test needs.
    TFastDIB dib;
    dib.SetSize(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            dib.SetPixel(x, y,
                         RGBColor(uint8_t(30 + 200 * x / width), uint8_t(30 + 200 * y / height),
                                  uint8_t(((x / 7 + y / 5) % 4) * 60)));
    return dib;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void PumpEvents() {
    // Posted events go first; then the loop handles what is pending, so an action's effects land
    // before Check looks.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

class TPlayerActions::TImpl : public TDialogs {
  public:
    explicit TImpl(const std::string& folder) {
        const std::string landscape = folder + "/landscape.bmp";
        const std::string portrait = folder + "/portrait.bmp";
        const std::string broken = folder + "/broken.bmp";
        WriteFile(landscape, EncodeBmp(Picture(320, 240)));
        WriteFile(portrait, EncodeBmp(Picture(180, 260)));
        // Nine bytes of text, so loading this entry fails and the dialog must disable its start
        // button.
        WriteFile(broken, std::vector<uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'B', 'M', 'P'});
        for (const std::string& picture : {landscape, portrait, broken})
            FPictures.Add(picture);
        FBroken = broken;
        // Each window gets pointers into this object. FForm is declared after these members, so it
        // is destroyed before them.
        FServices.Random = &FRandom;
        FServices.Dialogs = this;
        FServices.Pictures = &FPictures;
        FServices.Screen = &FScreen;
    }

    std::string Play(const uint8_t* data, size_t size) {
        FIn = TByteReader(data, size);
        FFailure.clear();
        FLog.str({});
        // The first two bytes seed the generator, the first one as the low byte; the same input
        // therefore deals the same boards.
        FRandom.Seed(uint32_t(FIn.Next()) | uint32_t(FIn.Next()) << 8);
        FWonShown = false;
        FForm = std::make_unique<TMainForm>(FServices);
        FForm->show();
        FForm->activateWindow();
        // The window is made active, so key clicks sent to its window handle reach it.
        QApplication::setActiveWindow(FForm.get());
        PumpEvents();
        Check("the start");
        // The run stops after 600 actions, at the end of the input, or at the first failure.
        for (int i = 0; i < kMaxActions && !FIn.Done() && FFailure.empty(); ++i) {
            ++Actions;
            Act(false);
            PumpEvents();
            Check("the action");
        }
        // The window is destroyed and its remaining events delivered, so nothing of it reaches the
        // next input.
        FForm.reset();
        PumpEvents();
        return FFailure.empty() ? std::string() : FFailure + "\nactions:\n" + FLog.str();
    }

    // Never reset, so they add up over all inputs; the fuzz target prints them at exit.
    uint64_t Actions = 0;
    uint64_t Drops = 0;
    uint64_t Wins = 0;

  protected:
    // --- The dialogs seam: message boxes are counted, dialogs answered from the bytes ---

    void ShowMessageBox(QWidget*, const QString& text, const QString&, TMsgIcon) override {
        FLog << "    message: " << text.toStdString() << "\n";
        // The window's first game may fail while the window is being made.
        if (!FForm)
            return;
        CheckModalTookTheDrag();
        // A completion must be announced once per win, with the clock stopped and no piece
        // carried.
        if (text == kWonText) {
            ++Wins;
            if (FWonShown)
                Fail("the completion was announced twice");
            FWonShown = true;
            if (FForm->InPlay() || FForm->TmrGameTime->isActive())
                Fail("the completion message came while the game still ran");
            if (FForm->View().Dragging())
                Fail("a piece is still carried when the completion is announced");
        }
        ModalLoop(text == kWonText);
    }

    int Exec(QDialog& dialog) override {
        // Dialogs other than the new-game one are cancelled after the modal loop has run. No bytes
        // are read when no window exists yet.
        auto* game = dynamic_cast<TNewGameForm*>(&dialog);
        if (!FForm)
            return mrCancel;
        CheckModalTookTheDrag();
        if (!game) {
            ModalLoop(false);
            return mrCancel;
        }
        // This byte steers the dialog. Bit 0x08 waits for the preview; how % 6 == 0 cancels; both
        // bits of 0xC0 widen the columns, and both of 0x30 the rows, to 2 to 10, else they are 2
        // or 3. Example: 0xC8 waits, 200 % 6 = 2 goes on, the columns are 2 + byte % 9 and the
        // rows 2 or 3.
        const uint8_t how = FIn.Next();
        // The player waits for the preview of the row drawn as the dialog opened, or acts while
        // it is still read (its result then goes with the dialog, or gives way to the next row's).
        if (how & 0x08)
            WaitForDrawnPreview(*game);
        if (how % 6 == 0) {
            FLog << "    dialog cancelled\n";
            return mrCancel;
        }
        const int row = FIn.Next() % game->LstBoxFiles->count();
        // A percentage from 0 to 70.
        const int percent = FIn.Next() % 71;
        // Small grids most of the time, so that games are won by chance too.
        const int cols = 2 + ((how & 0xC0) == 0xC0 ? FIn.Next() % 9 : FIn.Next() % 2);
        const int rows = 2 + ((how & 0x30) == 0x30 ? FIn.Next() % 9 : FIn.Next() % 2);
        FLog << "    new game: picture " << row << ", " << percent << " %, " << cols << " x "
             << rows << "\n";
        game->LstBoxFiles->setCurrentRow(row);
        game->TrBarPercent->setValue(percent);
        game->TrBarColCount->setValue(cols);
        game->TrBarRowCount->setValue(rows);
        // The dialog's start handler runs as if its button were clicked, and the window gets mrOk
        // back.
        game->BtnNewGameClick();
        return mrOk;
    }

  private:
    // Delivers the worker's results until the drawn row's preview has come; the start button then
    // follows it. Only the results are delivered, no timer of the window, so that an input always
    // plays the same.
    void WaitForDrawnPreview(TNewGameForm& game) {
        FLog << "    preview waited for\n";
        const int row = game.LstBoxFiles->currentRow();
        if (row < 0)
            return;
        // Only MetaCall events posted to the application object are sent, with a sleep of 1 ms
        // while the preview is pending. The wait is bounded at 20000 rounds, about 20 seconds.
        for (int i = 0; game.PreviewPending() && i < 20000; ++i) {
            QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
            if (game.PreviewPending())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (game.PreviewPending())
            return Fail("the preview of the row drawn as the dialog opened did not come");
        // The start button must be enabled exactly when the drawn row is not the unreadable
        // picture.
        if (game.BtnNewGame->isEnabled() != (FPictures[row] != FBroken))
            Fail("the start button does not follow the preview of the row drawn as the dialog "
                 "opened");
    }

    // A modal window takes the mouse: the piece's release can no longer come.
    void CheckModalTookTheDrag() {
        if (FForm->View().Dragging())
            Fail("a piece is still carried while a modal window is open");
    }

    // What a modal window's own loop delivers to the main window meanwhile: the clock's ticks;
    // and, inside the completion message, another game started at once.
    void ModalLoop(bool won) {
        // A modal window opened inside this loop, such as the new game's dialog or a later
        // message, reads no byte here and adds no nested loop.
        if (FInModal)
            return;
        FInModal = true;
        // Of the eight values, 1 ticks the clock if it runs and 2 starts a new game only inside
        // the completion message; the other six do nothing.
        const uint8_t what = FIn.Next() % 8;
        if (what == 1 && FForm->TmrGameTime->isActive()) {
            FLog << "    tick inside the modal window\n";
            FForm->TmrGameTimeTimer();
        } else if (what == 2 && won) {
            FLog << "    a new game inside the completion message\n";
            FForm->BtnNGameFrm->click();
            Check("the new game started inside the completion message");
        }
        FInModal = false;
    }

    void Fail(const std::string& what) {
        // Only the first failure is kept; later checks see it and stop.
        if (FFailure.empty())
            FFailure = what;
    }

    // --- Where the pointer goes ---

    QPoint PickPoint() {
        const uint8_t mode = FIn.Next();
        const TBoardView& view = FForm->View();
        const TBoard& board = FForm->Board();
        // Three modes in four aim at a cell of a laid-out board. The offset reaches one pixel past
        // the cell on each side: for a cell 50 wide, dx = byte % 52 - 1 runs from -1 to 50.
        if (mode % 4 != 3 && !board.IsEmpty() && view.HasLayout()) {
            const auto col = uint8_t(FIn.Next() % board.ColCount());
            const auto row = uint8_t(FIn.Next() % board.RowCount());
            const TRect cell = view.CellRect(MakeCellId(col, row), view.Gap(), true);
            const int dx = FIn.Next() % std::max(1, cell.Width() + 2) - 1;
            const int dy = FIn.Next() % std::max(1, cell.Height() + 2) - 1;
            return {cell.Left + dx, cell.Top + dy};
        }
        // Anywhere, the window's surroundings included.
        return {FIn.Next16() % 1200 - 200, FIn.Next16() % 1000 - 200};
    }

    Qt::MouseButton PickButton() {
        static const Qt::MouseButton buttons[] = {Qt::LeftButton,  Qt::LeftButton,
                                                  Qt::LeftButton,  Qt::LeftButton,
                                                  Qt::RightButton, Qt::MiddleButton};
        // Left comes up four times in six, right and middle once each.
        return buttons[FIn.Next() % std::size(buttons)];
    }

    Qt::MouseButtons PickHeld() {
        static const Qt::MouseButtons held[] = {Qt::LeftButton,  Qt::LeftButton,
                                                Qt::LeftButton,  Qt::NoButton,
                                                Qt::RightButton, Qt::LeftButton | Qt::RightButton};
        // Left alone three times in six; then no button, right alone, and left with right.
        return held[FIn.Next() % std::size(held)];
    }

    // Mouse events reach the board area as the window system's would: a press and a release
    // of one button, and moves with the buttons held, anywhere.
    void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
        QWidget* area = FForm->ImgMain;
        // The event goes straight to the board area, synchronously, with its global position
        // mapped from the area's.
        QMouseEvent event(type, QPointF(p), area->mapToGlobal(QPointF(p)), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(area, &event);
    }

    void Press(QPoint p, Qt::MouseButton button) {
        FLog << "press " << ButtonName(button) << " at " << p.x() << "," << p.y() << "\n";
        // FHeld keeps the buttons pressed and not yet released. A press carries its own button
        // among the held ones; a release leaves its own out.
        FHeld |= button;
        Mouse(QEvent::MouseButtonPress, p, button, FHeld);
    }
    void Move(QPoint p, Qt::MouseButtons held) {
        FLog << "move to " << p.x() << "," << p.y() << " holding " << int(held) << "\n";
        Mouse(QEvent::MouseMove, p, Qt::NoButton, held);
        if (!(held & Qt::LeftButton) && FForm->View().Dragging())
            Fail("a carried piece follows the pointer with the left button up");
    }
    void Release(QPoint p, Qt::MouseButton button) {
        FLog << "release " << ButtonName(button) << " at " << p.x() << "," << p.y() << "\n";
        FHeld &= ~Qt::MouseButtons(button);
        const bool carried = FForm->View().Dragging();
        Mouse(QEvent::MouseButtonRelease, p, button, FHeld);
        // A drop is counted when this release ends a drag that was under way.
        if (carried && !FForm->View().Dragging())
            ++Drops;
    }
    static const char* ButtonName(Qt::MouseButton b) {
        return b == Qt::LeftButton ? "left" : b == Qt::RightButton ? "right" : "middle";
    }

    // A button clicked with the mouse, as a player can: only while it is shown.
    void ClickShown(QAbstractButton* button, const char* name) {
        FLog << "click " << name << "\n";
        // The click is logged even when the button is hidden, so the log follows every byte the
        // input spent.
        if (button->isVisible())
            QTest::mouseClick(button, Qt::LeftButton);
    }

    void Key(Qt::Key key, const char* name) {
        FLog << "key " << name << "\n";
        // The key goes through the window handle, so it reaches whichever widget has the focus.
        QTest::keyClick(FForm->windowHandle(), key);
    }

    void MoveToOtherScreen() {
        QScreen* other = nullptr;
        // With two screens, this picks the one the window is not on.
        for (QScreen* screen : QGuiApplication::screens())
            if (screen != FForm->screen())
                other = screen;
        FLog << "move to another screen\n";
        if (!other)
            return;
        FForm->move(other->geometry().topLeft() + QPoint(10, 10));
        // The window learns of its new screen through events of its own.
        for (int i = 0; i < 50 && FForm->View().Ratio() != FForm->ImgMain->ScreenRatio(); ++i) {
            PumpEvents();
            QTest::qWait(1);
        }
    }

    // --- One action ---

    void Act(bool nested) {
        (void)nested;
        // One byte picks the action: press 2 in 16, move 3, release 2, then single values for the
        // steps, keys, check boxes, window size, new game, help or about, screen or F1, tick and a
        // whole drag.
        const uint8_t op = FIn.Next() % 16;
        switch (op) {
        case 0:
        case 1:
            Press(PickPoint(), PickButton());
            break;
        case 2:
        case 3:
        case 4:
            Move(PickPoint(), PickHeld());
            break;
        case 5:
        case 6:
            Release(PickPoint(), PickButton());
            break;
        case 7: {
            QAbstractButton* const steps[] = {
                FForm->BtnStepUp, FForm->BtnStepRight, FForm->BtnStepDown, FForm->BtnStepLeft,
                FForm->BBtnUp,    FForm->BBtnRight,    FForm->BBtnDown,    FForm->BBtnLeft};
            const char* const names[] = {"up",       "right",       "down",       "left",
                                         "arrow up", "arrow right", "arrow down", "arrow left"};
            // Four step buttons and four arrow buttons, equally likely.
            const int i = FIn.Next() % 8;
            ClickShown(steps[i], names[i]);
            break;
        }
        case 8: {
            static const struct {
                Qt::Key Key;
                const char* Name;
            } keys[] = {{Qt::Key_Space, "Space"}, {Qt::Key_Return, "Return"},
                        {Qt::Key_Tab, "Tab"},     {Qt::Key_Backtab, "Shift+Tab"},
                        {Qt::Key_F1, "F1"},       {Qt::Key_Left, "Left"},
                        {Qt::Key_Right, "Right"}, {Qt::Key_Up, "Up"},
                        {Qt::Key_Down, "Down"},   {Qt::Key_Escape, "Escape"}};
            const auto& k = keys[FIn.Next() % std::size(keys)];
            Key(k.Key, k.Name);
            break;
        }
        case 9: {
            QCheckBox* box = FIn.Next() % 2 ? FForm->ChBoxShowCells : FForm->ChBoxShowIncrCells;
            FLog << "click " << box->text().toStdString() << "\n";
            // A check box's clickable part depends on its font: it is clicked through itself.
            if (box->isVisible())
                box->click();
            break;
        }
        case 10: {
            // Compact layout once in 32; otherwise odd values pick the big window and even values
            // the small one.
            const uint8_t which = FIn.Next();
            if (which % 32 == 0) {
                FLog << "compact layout\n";
                FForm->UseCompactLayout();
            } else if (which % 2) {
                ClickShown(FForm->SBtnBigWnd, "big window");
            } else {
                ClickShown(FForm->SBtnSmallWnd, "small window");
            }
            break;
        }
        case 11:
            ClickShown(FForm->BtnNGameFrm, "new game");
            break;
        case 12:
            if (FIn.Next() % 2)
                ClickShown(FForm->SBtnHelp, "help");
            else
                ClickShown(FForm->SBtnAbout, "about");
            break;
        case 13:
            // Another screen once in four, F1 otherwise.
            if (FIn.Next() % 4 == 0)
                MoveToOtherScreen();
            else
                Key(Qt::Key_F1, "F1");
            break;
        case 14:
            FLog << "tick\n";
            // The tick is only delivered while the clock runs, as a timer's would be.
            if (FForm->TmrGameTime->isActive())
                FForm->TmrGameTimeTimer();
            break;
        case 15: {
            // A whole drag, as a player makes most of them: press, a few moves, release.
            Press(PickPoint(), Qt::LeftButton);
            // One to four moves; the release comes at the last move's point, since the loop runs
            // at least once.
            const int moves = FIn.Next() % 4;
            QPoint p;
            for (int i = 0; i <= moves; ++i)
                Move(p = PickPoint(), Qt::LeftButton);
            Release(p, Qt::LeftButton);
            break;
        }
        }
    }

    // --- The checks ---

    void Check(const char* after) {
        if (!FFailure.empty())
            return;
        const std::string where = std::string(" after ") + after;
        const TBoard& board = FForm->Board();
        const TBoardView& view = FForm->View();
        // A drag may only be under way while a game runs, even on an empty board.
        if (view.Dragging() && !FForm->InPlay())
            return Fail("a piece is carried while no game runs" + where);
        if (board.IsEmpty())
            return;
        const int cols = board.ColCount(), rows = board.RowCount();
        // Board.Piece(c, r) is the piece whose home is (c, r); its Col and Row give where it now
        // lies. Each position may be taken once. In a 2 x 2 board, two pieces at (1, 0) mark index
        // 1 * 2 + 0 = 2 twice and fail.
        std::vector<bool> taken(size_t(cols * rows));
        for (int c = 0; c < cols; ++c)
            for (int r = 0; r < rows; ++r) {
                const TPiece& p = board.Piece(c, r);
                if (p.HomeCell() != MakeCellId(uint8_t(c), uint8_t(r)) || p.Col >= cols ||
                    p.Row >= rows || taken[size_t(p.Col * rows + p.Row)])
                    return Fail("the board is no permutation of its cells" + where);
                taken[size_t(p.Col * rows + p.Row)] = true;
            }
        // The gauge must show the board's percentage after every action.
        const int percent = board.CorrectPercent();
        if (FForm->GgPercent->Progress() != percent)
            return Fail("the gauge shows " + std::to_string(FForm->GgPercent->Progress()) +
                        " % of " + std::to_string(percent) + " %" + where);
        if (percent == 100) {
            if (FForm->InPlay() || FForm->TmrGameTime->isActive())
                return Fail("the picture is complete and the game still runs" + where);
            if (!FWonShown)
                return Fail("the picture is complete and no message said so" + where);
        } else {
            // Below 100 the announcement is forgotten, so the next completion may be announced
            // again without counting as a second one.
            FWonShown = false;
        }
        if (!view.HasLayout())
            return;
        // The board area must paint the very object the view draws into.
        if (&FForm->ImgMain->Surface() != &view.Surface())
            return Fail("the board area does not show the board's surface" + where);
        CheckSurface(where);
    }

    // The surface against a fresh painting of the model, with the carried piece drawn over it
    // as the drag shows it: before the first move its cell as it was (ringed in red while the
    // cells have no gaps), from then on its cell white and its image wherever it is.
    void CheckSurface(const std::string& where) {
        const TBoardView& view = FForm->View();
        const TDeviceGeometry& device = view.Device();
        TFastDIB expected;
        // The expected surface is painted from the model with the same incremental-cells setting
        // as the shown one.
        view.PaintBoard(expected, FForm->ChBoxShowIncrCells->isChecked());
        if (view.Dragging()) {
            const TDrag& drag = view.Drag();
            const TRect own = device.CellRect(drag.Cell, true);
            const TRect image = view.DeviceDragRect();
            const TRect& b = device.BoardRect();
            if (image.Left < b.Left || image.Top < b.Top || image.Right > b.Right ||
                image.Bottom > b.Bottom)
                return Fail("the carried image left the board" + where);
            // After a move the piece's own cell is white, and its image is copied from its home
            // cell's place in the drawn picture to where the drag shows it.
            if (drag.Moved) {
                FillRect(expected, own, clWhite);
                const TRect home = device.CellRect(view.DragPiece()->HomeCell(), false);
                CopyRect(expected, image.Left, image.Top, device.CellWidth(), device.CellHeight(),
                         view.DrawnPicture(), home.Left, home.Top);
            } else if (view.Gap() == 0) {
                // Before the first move, with no gaps, the cell gets LineWidth nested red frames,
                // each inset one pixel more.
                for (int i = 0; i < device.LineWidth(); ++i)
                    FrameRect(expected, {own.Left + i, own.Top + i, own.Right - i, own.Bottom - i},
                              clRed);
            }
        }
        const TFastDIB& shown = view.Surface();
        if (shown.Width() != expected.Width() || shown.Height() != expected.Height())
            return Fail("the surface has the wrong size" + where);
        // A whole-buffer comparison first. Only on a difference are the pixels searched in row
        // order, so the report names the first one that differs.
        if (std::memcmp(shown.Bits(), expected.Bits(), shown.SizeImage()) != 0) {
            for (int y = 0; y < shown.Height(); ++y)
                for (int x = 0; x < shown.Width(); ++x)
                    if (shown.Pixel(x, y) != expected.Pixel(x, y)) {
                        std::ostringstream s;
                        s << "the board shows " << std::hex << shown.Pixel(x, y) << " at "
                          << std::dec << x << "," << y << " where the model paints " << std::hex
                          << expected.Pixel(x, y) << std::dec
                          << (view.Dragging() ? " (a piece is carried)" : "") << where;
                        return Fail(s.str());
                    }
        }
        if (!view.Dragging()) {
            const TBoard& board = FForm->Board();
            for (int c = 0; c < board.ColCount(); ++c)
                for (int r = 0; r < board.RowCount(); ++r) {
                    const TPoint centre =
                        RectCenter(device.CellRect(MakeCellId(uint8_t(c), uint8_t(r)), true));
                    // No picture of the library has white pixels, so with nothing carried a white
                    // centre means a cell lost its piece's image.
                    if (device.CellWidth() > 0 && device.CellHeight() > 0 &&
                        shown.Pixel(centre.X, centre.Y) == clWhite)
                        return Fail("a cell shows white with no piece carried" + where);
                }
        }
    }

    TSeededRandom FRandom;
    TPictureList FPictures;
    // The one picture of the library that cannot be read.
    std::string FBroken;
    // The screen the windows are laid out for; the offscreen platform's own is small.
    const TScreenOfSize FScreen{QSize(1280, 1024)};
    TServices FServices;
    // Replaced by each Play with a reader over that input.
    TByteReader FIn{nullptr, 0};
    std::unique_ptr<TMainForm> FForm;
    std::ostringstream FLog;
    std::string FFailure;
    // Default-constructed with no button held.
    Qt::MouseButtons FHeld;
    bool FWonShown = false;
    bool FInModal = false;
};

TPlayerActions::TPlayerActions(const std::string& folder)
    : FImpl(std::make_unique<TImpl>(folder)) {}

TPlayerActions::~TPlayerActions() = default;

std::string TPlayerActions::Play(const uint8_t* data, size_t size) {
    return FImpl->Play(data, size);
}

uint64_t TPlayerActions::ActionsPlayed() const {
    return FImpl->Actions;
}
uint64_t TPlayerActions::DropsPlayed() const {
    return FImpl->Drops;
}
uint64_t TPlayerActions::WinsSeen() const {
    return FImpl->Wins;
}

// Writes a two-screen configuration: the second screen lies to the right at x = 1280, and 192 over
// a base of 96 gives it ratio 2. The environment variable is read when the application object is
// made, so this call has to come before it.
void UseTwoOffscreenScreens(const std::string& folder) {
    const std::string config = folder + "/two-screens.json";
    std::ofstream(config) << "{\"screens\": [\n"
                             "  {\"name\": \"Plain\", \"x\": 0, \"y\": 0, \"width\": 1280, "
                             "\"height\": 1024, \"logicalDpi\": 96, \"logicalBaseDpi\": 96},\n"
                             "  {\"name\": \"Dense\", \"x\": 1280, \"y\": 0, \"width\": 2560, "
                             "\"height\": 2048, \"logicalDpi\": 192, \"logicalBaseDpi\": 96}\n"
                             "]}\n";
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.c_str());
}
