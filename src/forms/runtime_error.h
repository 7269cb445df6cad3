// The error a runtime operation raises: a number and a short description,
// as the program's handlers report it.
#pragma once

#include <stdexcept>
#include <string>

namespace kestrune {

inline constexpr int kErrInvalidProcedureCall = 5;
inline constexpr int kErrOverflow = 6;
inline constexpr int kErrTypeMismatch = 13;
inline constexpr int kErrInvalidPropertyValue = 380;

class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int number, const std::string& description)
        : std::runtime_error(description), number_(number) {}
    int Number() const { return number_; }

private:
    int number_;
};

}  // namespace kestrune
