// Deterministic, tileable noise for the procedural textures and the canyon's shape: integer
// hashing (no library random numbers), so every run and every machine gives the same values.
// A period p means the function repeats every p units in that coordinate.
#pragma once

#include <cstdint>

uint32_t hashInts(int32_t x, int32_t y, uint32_t seed);
// Uniform in [0, 1) from the hash.
float hashUnit(int32_t x, int32_t y, uint32_t seed);
// Smooth value noise in [0, 1), tileable with integer periods in x and y.
float valueNoise(float x, float y, int periodX, int periodY, uint32_t seed);
// Sum of octaves of value noise (each twice the frequency and half the weight), in [0, 1).
float fractalNoise(float x, float y, int periodX, int periodY, int octaves, uint32_t seed);
// Distance to the nearest feature point of a tileable cell pattern (cells of size 1), and the
// hash of that point's cell in cellValue.
float cellDistance(float x, float y, int periodX, int periodY, uint32_t seed, float* cellValue);
