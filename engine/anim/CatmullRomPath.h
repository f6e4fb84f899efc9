#pragma once
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

// A smooth curve through a list of points (a uniform Catmull-Rom spline), travelled at
// constant speed: Evaluate(t) is the point at t × Length() along the curve, as measured on
// `resolution` straight pieces per segment. The curve passes through every point; its end
// tangents mirror the first and last segments.
class CatmullRomPath {
  public:
    // Rebuilds the curve from `start` through `waypoints`. Storage is reused, so rebuilding a
    // path of no more points than before does not allocate.
    void Build(Vec3 start, std::span<const Vec3> waypoints, int resolution);
    Vec3 Evaluate(float t) const;
    float Length() const { return m_lengths.empty() ? 0.0f : m_lengths.back(); }

  private:
    Vec3 SegmentPoint(std::size_t segment, float u) const;

    std::vector<Vec3> m_points;
    std::vector<float> m_lengths; // cumulative length at each sample, `m_resolution` per segment
    int m_resolution = 1;
};

} // namespace Engine
