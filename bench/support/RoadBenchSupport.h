#pragma once
// What the road benchmarks share: the largest alignment a path holds, 200
// elements of every kind (50 groups of a straight, a spiral in, an arc and
// a spiral out, the arcs turning right and left by turns) between the lead
// lines.
#include <cmath>
#include <memory>
#include <vector>

#include "app/programs/roads/alignment/CurveC.h"
#include "app/programs/roads/alignment/LineC.h"
#include "app/programs/roads/alignment/PathC.h"
#include "app/programs/roads/alignment/SpiralC.h"
#include "app/services/GmpGeometry.h"
#include "platform/CoreTypes.h"

namespace roadbench
{
// Elements one after another, each starting where the last ended along its
// end direction.
class ChainT
{
public:
    ChainT() : m_at(0.0, 0.0) {}

    void straight(double length)
    {
        RoadPointC end;
        polarPoint(&end, &m_at, m_direction, length, 0.0);
        auto l = std::make_unique<LineC>();
        l->setFromPoints(m_at, end);
        add(std::move(l));
    }
    void arc(double radius, double length)
    {
        const double theta = m_direction - length / radius;
        GmpPointC centre(m_at.getX() + radius * std::sin(m_direction), m_at.getY() - radius * std::cos(m_direction));
        RoadPointC end(centre.getX() - radius * std::sin(theta), centre.getY() + radius * std::cos(theta));
        auto c = std::make_unique<CurveC>();
        c->setFromPoints(m_at, end, radius);
        add(std::move(c));
    }
    void spiral(double r1, double r2, double length)
    {
        // The end from the clothoid's local coordinates, turned so that the
        // spiral leaves along the current direction.
        SpiralC probe;
        probe.setFromPoints(RoadPointC(0, 0), RoadPointC(length, 1), r1, r2, length);
        double x = 0.0, y = 0.0;
        probe.integrateLocal(x, y, length, probe.originLength());
        const double f = probe.originLength();
        const double localStart = isValidDouble(r1) ? f / (2.0 * r1) + GMP_PI : 0.0;
        const double turn = m_direction - localStart;
        RoadPointC end(m_at.getX() + x * std::cos(turn) - y * std::sin(turn),
                       m_at.getY() + x * std::sin(turn) + y * std::cos(turn));
        auto s = std::make_unique<SpiralC>();
        s->setFromPoints(m_at, end, r1, r2, length);
        add(std::move(s));
    }

    std::vector<std::unique_ptr<SegmentC>> elements;

private:
    void add(std::unique_ptr<SegmentC> e)
    {
        m_direction = e->endAzimuth();
        m_at = RoadPointC(e->getEndPoint().getX(), e->getEndPoint().getY());
        elements.push_back(std::move(e));
    }
    RoadPointC m_at;
    double m_direction = 0.3;
};

// The 200 elements and their lead lines into the path; the elements'
// addresses (the leads left out) into elements when it is given.
inline void buildRoad(PathC& path, std::vector<SegmentC*>* elements = nullptr)
{
    ChainT chain;
    for (int group = 0; group < 50; ++group)
    {
        const double r = group % 2 == 0 ? 300.0 : -300.0;
        chain.straight(30.0);
        chain.spiral(INVALID_DOUBLE, r, 40.0);
        chain.arc(r, 50.0);
        chain.spiral(r, INVALID_DOUBLE, 40.0);
    }
    SegmentC& first = *chain.elements.front();
    SegmentC& last = *chain.elements.back();
    RoadPointC before, after;
    polarPoint(&before, &first.getStartPoint(), first.startAzimuth(), -SegmentC::LEAD_LENGTH, 0.0);
    polarPoint(&after, &last.getEndPoint(), last.endAzimuth(), SegmentC::LEAD_LENGTH, 0.0);
    auto in = std::make_unique<LineC>();
    in->setFromPoints(before, first.getStartPoint());
    auto out = std::make_unique<LineC>();
    out->setFromPoints(last.getEndPoint(), after);
    std::unique_ptr<SegmentC> lead = std::move(in);
    path.append(lead);
    for (auto& e : chain.elements)
    {
        if (elements != nullptr)
            elements->push_back(e.get());
        path.append(e);
    }
    lead = std::move(out);
    path.append(lead);
}
} // namespace roadbench
