// Results of the application's operations, shared by the application object and the saved game.
#pragma once

#include <cstdint>

constexpr int32_t ResultOk = 0;
constexpr int32_t ResultNoResource = -2;
constexpr int32_t ResultRefused = -3;
constexpr int32_t ResultNoKey = -4;
constexpr int32_t ResultWriteFailed = -5;
constexpr int32_t ResultReadFailed = -6;
