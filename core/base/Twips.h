#pragma once
#include <cmath>

// The unit of forms, grid layouts and printouts: 1440 twips an inch, 20 a point; the screen at
// 96 dpi has 15 twips per pixel.
constexpr int kTwipsPorPixel = 15;
constexpr int kTwipsPorPonto = 20;
constexpr double kTwipsPorPolegada = 1440.0;

// Twips to whole pixels, rounded.
inline int PixelsDeTwips(double twips)
{
    return static_cast<int>(std::lround(twips / kTwipsPorPixel));
}

inline int TwipsDeMilimetros(double mm)
{
    return static_cast<int>(std::lround(mm * kTwipsPorPolegada / 25.4));
}
