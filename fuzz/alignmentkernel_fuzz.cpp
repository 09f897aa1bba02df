// Alignments reach the kernel as stored elements (imported files, the
// serial line): random element kinds and values are set and appended, then
// points are located and staked and chainages evaluated. Nothing may crash,
// hang or hand out a number that is neither finite nor INVALID_DOUBLE.
// The input is text, one request a line:
//   H start                 a horizontal path from that chainage (lead lines
//                           are added round its elements)
//   V start                 a vertical path
//   E kind values...        an element: line x1 y1 x2 y2, curve x1 y1 x2 y2 R,
//                           spiral x1 y1 x2 y2 R1 R2 L, sparam x1 y1 x2 y2 R1 R2 A,
//                           vline, vcurve, pgrades x y g1 g2 L, ppoints x1 y1 x2 y2 K
//   P x y h                 locate, project and stake a point
//   C chainage              heights, design points, station stepping
//   W left right mode [h]   widths, reference line and height offset
//   S type gradient         the slope
// Values are numbers, "inv" (INVALID_DOUBLE), "nan", "inf", "-inf".
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/programs/roads/alignment/AlignmentC.h"
#include "app/programs/roads/alignment/CurveC.h"
#include "app/programs/roads/alignment/LineC.h"
#include "app/programs/roads/alignment/ParabolaC.h"
#include "app/programs/roads/alignment/SpiralC.h"
#include "app/services/GmpGeometry.h"

namespace
{
// Enough for every kind of element and search, few enough that a spiral
// whose integrals run to their last level keeps a run short.
constexpr std::size_t KERNEL_FUZZ_MAX_ELEMENTS = 24;
constexpr std::size_t KERNEL_FUZZ_MAX_QUERIES = 24;

void kernelFuzzCheck(double v)
{
    if (!(std::isfinite(v) || v == INVALID_DOUBLE))
        std::abort();
}

// A small setting number from any value (the dialogs offer 0 to 4).
std::int32_t kernelFuzzChoice(double v)
{
    return std::isfinite(v) ? static_cast<std::int32_t>(std::fmod(std::fabs(v), 5.0)) : 0;
}

double kernelFuzzValue(const std::string& word)
{
    if (word == "inv")
        return INVALID_DOUBLE;
    return std::strtod(word.c_str(), nullptr);
}

std::unique_ptr<SegmentC> kernelFuzzElement(const std::string& kind, const std::vector<double>& v)
{
    auto at = [&v](std::size_t i) { return i < v.size() ? v[i] : 0.0; };
    const RoadPointC a(at(0), at(1));
    const RoadPointC b(at(2), at(3));
    if (kind == "line" || kind == "vline")
    {
        auto l = std::make_unique<LineC>();
        l->setFromPoints(a, b);
        return l;
    }
    if (kind == "curve" || kind == "vcurve")
    {
        auto c = std::make_unique<CurveC>();
        c->setFromPoints(a, b, at(4));
        GmpPointC centre;
        c->centerPoint(centre);
        kernelFuzzCheck(centre.getX());
        kernelFuzzCheck(centre.getY());
        return c;
    }
    if (kind == "spiral" || kind == "sparam")
    {
        auto s = std::make_unique<SpiralC>();
        if (kind == "spiral")
            s->setFromPoints(a, b, at(4), at(5), at(6));
        else
            s->setFromParameter(a, b, at(4), at(5), at(6));
        kernelFuzzCheck(s->getParameter());
        kernelFuzzCheck(s->originLength());
        return s;
    }
    auto p = std::make_unique<ParabolaC>();
    if (kind == "pgrades")
        p->setFromGrades(a, at(2), at(3), at(4));
    else
        p->setFromPoints(a, b, at(4));
    kernelFuzzCheck(p->getParameter());
    kernelFuzzCheck(p->getStartGrade());
    kernelFuzzCheck(p->getEndGrade());
    return p;
}

// The lead lines round the elements, as the road programs build them.
void kernelFuzzFinish(AlignmentC& road, std::vector<std::unique_ptr<SegmentC>>& elements)
{
    PathC& path = road.horizontalPath();
    if (!elements.empty())
    {
        SegmentC& first = *elements.front();
        const double a0 = first.startAzimuth();
        RoadPointC before;
        polarPoint(&before, &first.getStartPoint(), a0, -SegmentC::LEAD_LENGTH, 0.0);
        auto in = std::make_unique<LineC>();
        in->setFromPoints(before, first.getStartPoint());
        std::unique_ptr<SegmentC> lead = std::move(in);
        path.append(lead);
    }
    SegmentC* last = elements.empty() ? nullptr : elements.back().get();
    const double a1 = last != nullptr ? last->endAzimuth() : INVALID_DOUBLE;
    RoadPointC lastEnd;
    if (last != nullptr)
        lastEnd = last->getEndPoint();
    for (auto& e : elements)
        path.append(e);
    if (last != nullptr)
    {
        RoadPointC after;
        polarPoint(&after, &lastEnd, a1, SegmentC::LEAD_LENGTH, 0.0);
        auto out = std::make_unique<LineC>();
        out->setFromPoints(lastEnd, after);
        std::unique_ptr<SegmentC> lead = std::move(out);
        path.append(lead);
    }
    elements.clear();
}

void kernelFuzzPoint(AlignmentC& road, const std::vector<double>& v)
{
    const RoadPoint3DC p(v.size() > 0 ? v[0] : 0.0, v.size() > 1 ? v[1] : 0.0, v.size() > 2 ? v[2] : INVALID_DOUBLE);
    double c = 0, o = 0, dh = 0;
    GmpPointC on;
    road.locatePoint(p, c, o, dh, &on);
    for (double x : {c, o, dh, on.getX(), on.getY()})
        kernelFuzzCheck(x);
    const double ref = 1.5;
    road.requestFullSearch();
    road.projectPoint(p, c, o, dh, &ref, &on);
    for (double x : {c, o, dh, on.getX(), on.getY()})
        kernelFuzzCheck(x);
    RoadPoint3DC design;
    double dc, hc, vc, off, h, oRef, hRef, dist, distRef, ratio;
    road.stakeSlopeValues(p, design, dc, hc, vc, off, h, oRef, hRef, dist, distRef, ratio);
    for (double x : {dc, hc, vc, off, h, oRef, hRef, dist, distRef, ratio, design.getX(), design.getY(),
                     design.getHeight()})
        kernelFuzzCheck(x);
    road.slopeCheckValues(p, c, o, dh, dist, oRef, hRef, distRef, ratio);
    for (double x : {c, o, dh, dist, oRef, hRef, distRef, ratio})
        kernelFuzzCheck(x);
    // Each element on its own too.
    PathC& path = road.horizontalPath();
    for (std::uint16_t i = 0; i < path.count(); ++i)
    {
        SegmentC* s = path.segmentAt(i);
        if (s == nullptr)
            continue;
        double along = 0, offset = 0, dir = 0;
        GmpPointC foot;
        s->projectPoint(p, PATH_HORIZONTAL, &foot, &along, &offset, &dir);
        for (double x : {along, offset, dir, foot.getX(), foot.getY(), s->startAzimuth(), s->endAzimuth(),
                         s->length(PATH_HORIZONTAL)})
            kernelFuzzCheck(x);
    }
}

void kernelFuzzChainage(AlignmentC& road, double c)
{
    kernelFuzzCheck(road.heightAtChainage(c));
    road.setStartChainage(c);
    road.setInterval(c / 3.0);
    kernelFuzzCheck(road.stepStation(true));
    kernelFuzzCheck(road.currentChainage());
    PathC& path = road.horizontalPath();
    SegmentC* s = path.segmentAtChainage(c);
    kernelFuzzCheck(path.chainageAtSegmentStart());
    kernelFuzzCheck(path.totalLength());
    if (s != nullptr)
    {
        GmpPointC p;
        double dir = INVALID_DOUBLE, radius = INVALID_DOUBLE;
        if (s->getKind() == SEGMENT_SPIRAL)
            static_cast<SpiralC*>(s)->evaluate(c - path.chainageAtSegmentStart(), 2.0, &p, PATH_HORIZONTAL, &dir,
                                               &radius);
        else
            s->pointAt(c - path.chainageAtSegmentStart(), 2.0, &p, PATH_HORIZONTAL);
        for (double x : {p.getX(), p.getY(), dir, radius})
            kernelFuzzCheck(x);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    AlignmentC road;
    std::vector<std::unique_ptr<SegmentC>> elements;
    bool horizontal = true;
    std::size_t made = 0;
    std::size_t queries = 0;
    std::string line;
    while (std::getline(input, line))
    {
        std::istringstream in(line);
        std::string tag;
        in >> tag;
        if (tag == "E" && made < KERNEL_FUZZ_MAX_ELEMENTS)
        {
            std::string kind;
            in >> kind;
            std::vector<double> v;
            std::string word;
            while (v.size() < 8 && in >> word)
                v.push_back(kernelFuzzValue(word));
            std::unique_ptr<SegmentC> e = kernelFuzzElement(kind, v);
            ++made;
            if (horizontal)
                elements.push_back(std::move(e));
            else
                road.verticalPath().append(e);
            continue;
        }
        if (horizontal && !elements.empty() && tag != "E")
            kernelFuzzFinish(road, elements);
        std::vector<double> v;
        std::string word;
        while (v.size() < 4 && in >> word)
            v.push_back(kernelFuzzValue(word));
        const double first = v.empty() ? 0.0 : v[0];
        if (tag == "H")
        {
            horizontal = true;
            road.horizontalPath().setStartChainage(first);
        }
        else if (tag == "V")
        {
            horizontal = false;
            road.verticalPath().setStartChainage(first);
        }
        else if (tag == "W" && v.size() >= 3)
        {
            road.setLeftWidth(v[0]);
            road.setRightWidth(v[1]);
            road.setReferenceMode(kernelFuzzChoice(v[2]));
            if (v.size() >= 4)
                road.setHeightOffset(v[3]);
        }
        else if (tag == "S" && v.size() >= 2)
        {
            road.setSlopeType(kernelFuzzChoice(v[0]));
            road.setSlopeGradient(v[1]);
        }
        else if (tag == "P" && queries < KERNEL_FUZZ_MAX_QUERIES)
        {
            ++queries;
            kernelFuzzPoint(road, v);
        }
        else if (tag == "C" && queries < KERNEL_FUZZ_MAX_QUERIES)
        {
            ++queries;
            kernelFuzzChainage(road, first);
        }
    }
    if (!elements.empty())
        kernelFuzzFinish(road, elements);
    return 0;
}
