#pragma once
// The program's one generator of uniform integers. It is re-seeded from the time of day at every
// shuffle, at the start-up choice and at every opening of the new-game dialog; tests give the
// windows and boards a generator of their own.

#include <cstdint>
#include <random>

class TRandomSource {
  public:
    virtual ~TRandomSource() = default;
    // Re-seeds from the time of day, at millisecond resolution.
    virtual void Randomize() = 0;
    // A uniform integer in 0 .. n - 1 (n >= 1).
    virtual uint32_t Random(uint32_t n) = 0;
};

class TClockRandom : public TRandomSource {
  public:
    void Randomize() override;
    uint32_t Random(uint32_t n) override;

  private:
    std::mt19937 FEngine;
};

// The clock-seeded generator the program uses, and a board given none.
TRandomSource& ProgramRandom();
