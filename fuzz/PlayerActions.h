#pragma once
// A fuzzer of player actions: it drives the real main window through the actions a sequence of
// bytes spells (presses, moves and releases of any button anywhere, the step buttons and the
// small arrows, the options, the window sizes, keys, new games through the dialog, the help and
// about windows, a move to a screen of another ratio, the clock's tick) and checks after every
// action that what the window shows agrees with the game's model:
//   - the board is a permutation of its cells and the gauge shows the model's percentage;
//   - the board's surface is a fresh painting of the model, plus the carried image only while a
//     piece is carried;
//   - no cell shows white unless a piece is carried;
//   - a completed picture shows its message exactly once and stops the clock.
// The window runs on the application the caller made (Qt's offscreen platform); a second screen
// of another ratio, where the platform has one, serves the move between screens.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class TPlayerActions {
  public:
    // Writes the pictures the games are played on into folder, which must exist.
    explicit TPlayerActions(const std::string& folder);
    ~TPlayerActions();
    TPlayerActions(const TPlayerActions&) = delete;
    TPlayerActions& operator=(const TPlayerActions&) = delete;

    // Opens a fresh main window and plays the actions of the bytes in it. Returns the first
    // invariant found broken, with the actions that led there; empty when every check held.
    std::string Play(const uint8_t* data, size_t size);

    // Counts over every Play so far.
    uint64_t ActionsPlayed() const;
    uint64_t DropsPlayed() const;
    uint64_t WinsSeen() const;

  private:
    class TImpl;
    std::unique_ptr<TImpl> FImpl;
};

// Tells Qt's offscreen platform of two screens side by side, of ratios 1 and 2, through a
// configuration file written into folder; call before the application object is made.
void UseTwoOffscreenScreens(const std::string& folder);
