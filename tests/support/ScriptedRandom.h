#pragma once
// A generator for tests: each number of the script answers one draw, in order. Past the script a
// draw raises an error, or, when the generator was given a seed, a fixed-seed engine answers it
// (seeded anew at every re-seed, so that a run repeats). Re-seeds and the bound of every draw are
// recorded.

#include "game/Random.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <stdexcept>
#include <vector>

class TScriptedRandom : public TRandomSource {
  public:
    explicit TScriptedRandom(std::vector<uint32_t> script = {},
                             std::optional<uint32_t> engineSeed = std::nullopt)
        : Script(script.begin(), script.end()), FSeed(engineSeed) {
        if (FSeed)
            FEngine.seed(*FSeed);
    }
    void Randomize() override {
        ++Seeds;
        if (FSeed)
            FEngine.seed(*FSeed);
    }
    uint32_t Random(uint32_t n) override {
        Bounds.push_back(n);
        if (!Script.empty()) {
            const uint32_t v = Script.front();
            Script.pop_front();
            if (v >= n)
                throw std::logic_error("a scripted number beyond its draw's bound");
            return v;
        }
        if (!FSeed)
            throw std::runtime_error("the script ran out");
        return std::uniform_int_distribution<uint32_t>(0, n - 1)(FEngine);
    }

    std::deque<uint32_t> Script;
    int Seeds = 0;
    std::vector<uint32_t> Bounds;

  private:
    std::optional<uint32_t> FSeed;
    std::mt19937 FEngine;
};
