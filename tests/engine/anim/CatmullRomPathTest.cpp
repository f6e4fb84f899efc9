/*
 * Checks a curve built from a start point and a list of waypoints. Progress from 0 to 1 has to run
 * from the start to the last waypoint, pass through those between and cover the length evenly,
 * while a path without length stays on its start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/anim/CatmullRomPath.h"

using namespace Engine;

namespace {

// Samples the path finely and keeps the smallest distance. On 20 units travelled evenly the
// samples lie 0.001 apart, which fits the 2e-3 the caller allows.
float ClosestApproach(const CatmullRomPath& path, Vec3 point) {
    float closest = 1e9f;
    for (int i = 0; i <= 20000; ++i)
        closest = std::min(closest, (path.Evaluate(i / 20000.0f) - point).Length());
    return closest;
}

TEST(CatmullRomPathTest, PassesThroughEveryPointFromStartToEnd) {
    const std::vector<Vec3> waypoints = {{2, 5, 0}, {6, -1, 1}, {9, 4, -2}, {12, 0, 0}};
    CatmullRomPath path;
    path.Build({0, 0, 0}, waypoints, 10);
    EXPECT_EQ(path.Evaluate(0), (Vec3{0, 0, 0}));
    EXPECT_EQ(path.Evaluate(1), waypoints.back());
    for (const Vec3& p : waypoints)
        EXPECT_LT(ClosestApproach(path, p), 2e-3f);
    // A curve through the points is longer than the straight line between its ends.
    EXPECT_GT(path.Length(), (waypoints.back() - Vec3{0, 0, 0}).Length());
}

TEST(CatmullRomPathTest, DegeneratePathsStayPut) {
    CatmullRomPath path;
    path.Build({1, 2, 3}, {}, 10);
    EXPECT_EQ(path.Evaluate(0.5f), (Vec3{1, 2, 3}));
    // The only waypoint equals the start, so the length is zero and cannot be divided by to find a
    // position.
    const Vec3 same[] = {{1, 2, 3}};
    path.Build({1, 2, 3}, same, 10);
    EXPECT_EQ(path.Length(), 0.0f);
    EXPECT_EQ(path.Evaluate(0.5f), (Vec3{1, 2, 3}));
}

TEST(CatmullRomPathTest, TwoPointsMakeAStraightLineTravelledEvenly) {
    const Vec3 end[] = {{10, 0, 0}};
    CatmullRomPath path;
    path.Build({0, 0, 0}, end, 4);
    EXPECT_NEAR(path.Length(), 10, 1e-4f);
    EXPECT_NEAR(path.Evaluate(0.25f).x, 2.5f, 1e-4f);
    EXPECT_NEAR(path.Evaluate(0.25f).y, 0, 1e-6f);
}

} // namespace
