#pragma once
#include <cstdint>
#include <vector>

namespace Engine {

struct Rgba8 {
    std::uint8_t R = 0, G = 0, B = 0, A = 0;
    constexpr bool operator==(const Rgba8&) const = default;
};

// A frame read back from the renderer: RGBA bytes, rows top to bottom, in output pixels.
struct FramePixels {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Data;

    // Transparent black outside the frame.
    Rgba8 At(int x, int y) const {
        if (x < 0 || y < 0 || x >= Width || y >= Height)
            return {};
        const std::uint8_t* p = &Data[(static_cast<std::size_t>(y) * Width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

} // namespace Engine
