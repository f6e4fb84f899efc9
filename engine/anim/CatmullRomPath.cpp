/*
 * Builds a spline through a list of points and finds positions on it by distance travelled. Build
 * must run first: it stores the points and a table of cumulative lengths measured along short
 * straight pieces. Evaluate searches that table for the wanted distance, then turns the piece it
 * finds back into a segment and a local parameter for SegmentPoint.
 */
#include "engine/anim/CatmullRomPath.h"

#include <algorithm>

namespace Engine {

void CatmullRomPath::Build(Vec3 start, std::span<const Vec3> waypoints, int resolution) {
    m_resolution = std::max(1, resolution);
    m_points.clear();
    m_points.push_back(start);
    m_points.insert(m_points.end(), waypoints.begin(), waypoints.end());

    m_lengths.clear();
    // The start counts as a sample of its own, so sample k ends piece k - 1.
    m_lengths.push_back(0.0f);
    Vec3 previous = start;
    for (std::size_t segment = 0; segment + 1 < m_points.size(); ++segment) {
        for (int step = 1; step <= m_resolution; ++step) {
            Vec3 p = SegmentPoint(segment, static_cast<float>(step) / m_resolution);
            m_lengths.push_back(m_lengths.back() + (p - previous).Length());
            previous = p;
        }
    }
}

Vec3 CatmullRomPath::Evaluate(float t) const {
    if (m_points.empty())
        return {};
    // Zero length also covers a path with no waypoints, whose single point has no segment to
    // evaluate.
    if (t >= 1.0f || Length() <= 0.0f)
        return m_points.back();
    const float distance = Clamp01(t) * Length();
    // The first sample at or past the distance; the point lies on the piece that ends there.
    auto it = std::lower_bound(m_lengths.begin() + 1, m_lengths.end(), distance);
    if (it == m_lengths.end())
        return m_points.back();
    const std::size_t sample = static_cast<std::size_t>(it - m_lengths.begin());
    const float pieceStart = *(it - 1), pieceLength = *it - pieceStart;
    // Repeated points give pieces of no length, which must not be divided by.
    const float within = pieceLength > 0.0f ? (distance - pieceStart) / pieceLength : 1.0f;
    const std::size_t piece = sample - 1;
    // At resolution 10, sample 14 ends piece 13, which is segment 1 with u = (3 + within) / 10.
    const std::size_t segment = piece / m_resolution;
    const float u = (static_cast<float>(piece % m_resolution) + within) / m_resolution;
    return SegmentPoint(segment, u);
}

Vec3 CatmullRomPath::SegmentPoint(std::size_t segment, float u) const {
    const std::size_t last = m_points.size() - 1;
    const Vec3 p1 = m_points[segment], p2 = m_points[segment + 1];
    // The ends of a segment are its points exactly, whatever the rounding of the polynomial.
    if (u <= 0.0f)
        return p1;
    if (u >= 1.0f)
        return p2;
    const Vec3 p0 = segment > 0 ? m_points[segment - 1] : p1 * 2.0f - p2;
    const Vec3 p3 = segment + 2 <= last ? m_points[segment + 2] : p2 * 2.0f - p1;
    const float u2 = u * u, u3 = u2 * u;
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
}

} // namespace Engine
