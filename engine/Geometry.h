/*
 * Plain value types for positions, rectangles and colours, compared field by field.
 */
#pragma once
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2, Vec2) = default;
};

// Screen-space rectangle: origin at the top-left, y grows downwards.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    // Right and bottom edges are excluded, so a rectangle with x 0 and w 10 contains 0 but not 10,
    // and touching rectangles never share a point.
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    friend bool operator==(Rect, Rect) = default;
};

struct Color {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(Color, Color) = default;
};

}  // namespace engine
