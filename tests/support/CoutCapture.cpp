// Swaps std::cout's buffer for the capture's and back.
#include "support/CoutCapture.h"

#include <iostream>

CoutCapture::CoutCapture() : saved_(std::cout.rdbuf(buffer_.rdbuf())) {}
CoutCapture::~CoutCapture() { std::cout.rdbuf(saved_); }
std::string CoutCapture::text() const { return buffer_.str(); }
