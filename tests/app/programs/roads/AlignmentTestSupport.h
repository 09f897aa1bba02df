#pragma once
// Builders shared by the alignment kernel's tests: elements set through
// their setters and appended with the lead lines, as the road programs do.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>
#include <memory>

#include "app/programs/roads/alignment/AlignmentC.h"
#include "app/programs/roads/alignment/CurveC.h"
#include "app/programs/roads/alignment/LineC.h"
#include "app/programs/roads/alignment/ParabolaC.h"
#include "app/programs/roads/alignment/SpiralC.h"
#include "app/services/GmpGeometry.h"

namespace roadtest
{
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

inline std::unique_ptr<SegmentC> line(double x1, double y1, double x2, double y2)
{
    auto l = std::make_unique<LineC>();
    EXPECT_EQ(l->setFromPoints(RoadPointC(x1, y1), RoadPointC(x2, y2)), 1);
    return l;
}

inline std::unique_ptr<SegmentC> curve(double x1, double y1, double x2, double y2, double r)
{
    auto c = std::make_unique<CurveC>();
    EXPECT_EQ(c->setFromPoints(RoadPointC(x1, y1), RoadPointC(x2, y2), r), 1);
    return c;
}

inline std::unique_ptr<SegmentC> spiral(double x1, double y1, double x2, double y2, double r1, double r2, double l)
{
    auto s = std::make_unique<SpiralC>();
    EXPECT_EQ(s->setFromPoints(RoadPointC(x1, y1), RoadPointC(x2, y2), r1, r2, l), 1);
    return s;
}

// The lead-in ending at the first element's start along its start
// direction, the lead-out leaving the last element's end along its end
// direction.
inline void appendWithLeads(PathC& path, std::vector<std::unique_ptr<SegmentC>>& elements)
{
    SegmentC& first = *elements.front();
    SegmentC& last = *elements.back();
    const double a0 = first.startAzimuth();
    const double a1 = last.endAzimuth();
    RoadPointC before;
    polarPoint(&before, &first.getStartPoint(), a0, -SegmentC::LEAD_LENGTH, 0.0);
    RoadPointC after;
    polarPoint(&after, &last.getEndPoint(), a1, SegmentC::LEAD_LENGTH, 0.0);
    std::unique_ptr<SegmentC> in = line(before.getX(), before.getY(), first.getStartPoint().getX(),
                                        first.getStartPoint().getY());
    std::unique_ptr<SegmentC> out =
        line(last.getEndPoint().getX(), last.getEndPoint().getY(), after.getX(), after.getY());
    ASSERT_TRUE(path.append(in));
    for (auto& e : elements)
        ASSERT_TRUE(path.append(e));
    ASSERT_TRUE(path.append(out));
}

// Whether a kernel output is a number the records may hold.
inline bool finiteOrInvalid(double v)
{
    return std::isfinite(v) || v == INVALID_DOUBLE;
}
} // namespace roadtest
