// The fuzzer of player actions, seeded and short: random sequences of presses, moves and
// releases of any button, keys, step buttons, options, window sizes, new games, the help and
// about windows, the clock and (with two screens) a move to a screen of another ratio, each
// checked against the game's model after every action.

#include "support/TempDir.h"

#include "PlayerActions.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

TEST(PlayerActions, RandomSequencesKeepTheWindowTrueToTheModel) {
    TTempDir dir;
    TPlayerActions actions(dir.Path());
    std::mt19937 bytes(20261217);
    for (int sequence = 0; sequence < 30; ++sequence) {
        std::vector<uint8_t> input(300 + bytes() % 900);
        for (uint8_t& b : input)
            b = uint8_t(bytes());
        const std::string failure = actions.Play(input.data(), input.size());
        ASSERT_TRUE(failure.empty()) << "sequence " << sequence << ": " << failure;
    }
    // The sequences reach what they are for: drops, and games won by them.
    EXPECT_GT(actions.DropsPlayed(), 100u);
    EXPECT_GT(actions.WinsSeen(), 0u);
}
