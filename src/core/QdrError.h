#pragma once
// The one error type of the game: loading and fitting raise it with the text the player sees.

#include <stdexcept>
#include <string>

class EQdrError : public std::runtime_error {
  public:
    explicit EQdrError(const std::string& message) : std::runtime_error(message) {}
};

// A picture that its reader decoded or could decode, but that the game will not take (the
// message says why); callers name the file in front of the reason.
class EPictureRefused : public EQdrError {
  public:
    using EQdrError::EQdrError;
};

// A picture larger than the game agrees to hold; raised before anything is allocated for it.
class EPictureTooLarge : public EPictureRefused {
  public:
    using EPictureRefused::EPictureRefused;
};

// Messages raised by arithmetic faults, checked before they would happen.
inline constexpr const char* kMsgDivisionByZero = "Division by zero";
inline constexpr const char* kMsgInvalidFloatOp = "Invalid floating point operation";
inline constexpr const char* kMsgFloatDivisionByZero = "Floating point division by zero";
