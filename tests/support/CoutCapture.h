// Captures what the game writes to std::cout while the object lives; the console lines are the
// game's own fixed texts, so tests compare them byte for byte.
#pragma once

#include <sstream>
#include <string>

class CoutCapture {
public:
    CoutCapture();
    ~CoutCapture();
    CoutCapture(const CoutCapture&) = delete;
    CoutCapture& operator=(const CoutCapture&) = delete;
    std::string text() const;

private:
    std::ostringstream buffer_;
    std::streambuf* saved_;
};
