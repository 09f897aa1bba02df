// The alignments, profiles, query points and degenerate elements that
// reference_alignment.py defines, built and asked through the kernel as the
// road programs will; the script recomputes every answer its own way.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "AlignmentTestSupport.h"

using namespace roadtest;

namespace
{
// Turns one word of the define file into a number. Both "inf" and "inv" become INVALID_DOUBLE, so
// a straight end of a spiral, whose radius is infinite, reaches the setter as the kernel's
// no-value number.
double readValue(const std::string& text)
{
    if (text == "inf" || text == "inv")
        return INVALID_DOUBLE;
    if (text == "nan")
        return NaN;
    return std::strtod(text.c_str(), nullptr);
}

// Writes a number so that the script reads back exactly the same double: 17 significant digits are
// enough for that, and the longest such text fits the buffer. INVALID_DOUBLE goes out as "inv", a
// word readValue takes back.
std::string shown(double v)
{
    if (v == INVALID_DOUBLE)
        return "inv";
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

// Reads from where the stream stands to its end, so the caller must have taken the leading words
// first. It goes word by word because extracting doubles directly would stop at "inv".
std::vector<double> values(std::istringstream& in)
{
    std::vector<double> out;
    std::string word;
    while (in >> word)
        out.push_back(readValue(word));
    return out;
}

// A plan element from its definition: the setter's result and the element.
std::unique_ptr<SegmentC> planElement(const std::string& kind, const std::vector<double>& v, int& result)
{
    // Four numbers are read whatever the kind; a shorter definition makes at() throw instead of
    // building an element from garbage.
    const RoadPointC a(v.at(0), v.at(1));
    const RoadPointC b(v.at(2), v.at(3));
    if (kind == "line")
    {
        auto l = std::make_unique<LineC>();
        result = l->setFromPoints(a, b);
        return l;
    }
    if (kind == "curve")
    {
        auto c = std::make_unique<CurveC>();
        result = c->setFromPoints(a, b, v.at(4));
        return c;
    }
    // Whatever is neither line nor curve is built as a spiral: two end points, then start radius,
    // end radius and length.
    auto s = std::make_unique<SpiralC>();
    result = s->setFromPoints(a, b, v.at(4), v.at(5), v.at(6));
    return s;
}

std::unique_ptr<SegmentC> profileElement(const std::string& kind, const std::vector<double>& v, int& result)
{
    if (kind == "vline")
    {
        auto l = std::make_unique<LineC>();
        result = l->setFromPoints(RoadPointC(v.at(0), v.at(1)), RoadPointC(v.at(2), v.at(3)));
        return l;
    }
    if (kind == "vcurve")
    {
        auto c = std::make_unique<CurveC>();
        result = c->setFromPoints(RoadPointC(v.at(0), v.at(1)), RoadPointC(v.at(2), v.at(3)), v.at(4));
        return c;
    }
    // Both remaining kinds give a parabola, but "pgrades" takes one point and three numbers where
    // the other takes two points and one number.
    auto p = std::make_unique<ParabolaC>();
    if (kind == "pgrades")
        result = p->setFromGrades(RoadPointC(v.at(0), v.at(1)), v.at(2), v.at(3), v.at(4));
    else
        result = p->setFromPoints(RoadPointC(v.at(0), v.at(1)), RoadPointC(v.at(2), v.at(3)), v.at(4));
    return p;
}

// The point, direction and radius at a chainage, as the stake-out finds
// its design point.
void writePoint(std::ostream& out, const std::string& name, PathC& path, double chainage, double offset)
{
    // This lookup has to come first: currentIndex() and chainageAtSegmentStart() below refer to
    // the segment it makes current.
    SegmentC* segment = path.segmentAtChainage(chainage);
    ASSERT_NE(segment, nullptr) << name << " " << chainage;
    const std::uint16_t index = path.currentIndex();
    // Index 0 is the lead in front of the alignment, where the distance is counted back from the
    // lead's far end: a chainage 2 below chainageAtSegmentStart() gives LEAD_LENGTH - 2. On later
    // segments it is simply the distance from their start.
    const double along = index == 0 ? SegmentC::LEAD_LENGTH - (path.chainageAtSegmentStart() - chainage)
                                    : chainage - path.chainageAtSegmentStart();
    GmpPointC p;
    double direction = INVALID_DOUBLE;
    std::string radius = "-";
    // A spiral's radius changes along its length, so it is asked for at this point together with
    // the direction. A line keeps "-" as its radius.
    if (segment->getKind() == SEGMENT_SPIRAL)
    {
        double r = INVALID_DOUBLE;
        EXPECT_EQ(static_cast<SpiralC*>(segment)->evaluate(along, offset, &p, PATH_HORIZONTAL, &direction, &r), 0);
        radius = shown(r);
    }
    else
    {
        EXPECT_EQ(segment->pointAt(along, offset, &p, PATH_HORIZONTAL), 0);
        if (segment->getKind() == SEGMENT_LINE)
        {
            direction = static_cast<LineC*>(segment)->direction();
        }
        else
        {
            // The curve's direction comes from projecting a point back onto it. The axis point at
            // offset 0 is used for this, since p may lie beside the curve.
            GmpPointC axis;
            segment->pointAt(along, 0, &axis, PATH_HORIZONTAL);
            segment->projectPoint(axis, PATH_HORIZONTAL, nullptr, nullptr, nullptr, &direction);
            radius = shown(static_cast<CurveC*>(segment)->getRadius());
        }
    }
    out << "pt " << name << " " << index << " " << shown(chainage) << " " << shown(offset) << " " << shown(p.getX())
        << " " << shown(p.getY()) << " " << shown(direction) << " " << radius << "\n";
}

void writeHorizontal(std::ostream& out, const std::string& name, AlignmentC& a)
{
    PathC& path = a.horizontalPath();
    const double start = path.getStartChainage();
    const double end = start + path.totalLength();
    std::vector<double> chainages;
    // Whole steps from the start usually miss the end, which is added separately below. With start
    // 100 and length 12.5 the steps run from 100 to 112, and 112.5 follows.
    for (double c = start; c <= end; c += 1.0)
        chainages.push_back(c);
    // The bounds leave out the first and last segments, the leads. With three elements the path
    // counts five segments and i runs from 1 to 3.
    for (std::uint16_t i = 1; i + 1 < path.count(); ++i)
    {
        path.setCurrent(i);
        const double joint = path.chainageAtSegmentStart();
        // Just before, on and just after the joint, so the table shows which element answers
        // there. For i = 1 the first of these lies before the alignment's start and falls on the
        // front lead.
        for (double d : {-0.000001, 0.0, 0.000001})
            chainages.push_back(joint + d);
    }
    chainages.push_back(end);
    for (double c : chainages)
    {
        for (double offset : {-3.5, 0.0, 2.0})
            writePoint(out, name, path, c, offset);
    }
}

// Writes one "deg" row: the setter's result, the query's result and one coordinate. Where the
// setter refuses an element, it is not queried and both later columns stay "-"; only "spiral_off"
// is queried regardless.
void writeDegenerate(std::ostream& out, const std::string& id, const std::string& kind, const std::vector<double>& v)
{
    int setter = 0;
    std::string query = "-";
    std::string value = "-";
    GmpPointC p;
    if (kind == "spiral_off")
    {
        // A spiral from a straight to radius 100 over 50 m whose chord runs
        // east, its stored end that far beyond the clothoid's.
        SpiralC probe;
        ASSERT_EQ(probe.setFromPoints(RoadPointC(0, 0), RoadPointC(49, -4), INVALID_DOUBLE, 100, 50), 1);
        double x = 0, y = 0;
        // The probe supplies the clothoid's own end in local coordinates. The length of its chord,
        // plus v.at(0), places the end of the second spiral on the x axis: 0.01 there puts it 0.01
        // too far out.
        ASSERT_EQ(probe.integrateLocal(x, y, 50, 50), 1);
        SpiralC s;
        setter = s.setFromPoints(RoadPointC(0, 0), RoadPointC(std::hypot(x, y) + v.at(0), 0), INVALID_DOUBLE, 100, 50);
        query = std::to_string(s.pointAt(10, 0, &p, PATH_HORIZONTAL));
        value = shown(p.getX());
    }
    else if (kind == "vline" || kind == "vcurve" || kind == "pgrades" || kind == "ppoints")
    {
        std::unique_ptr<SegmentC> e = profileElement(kind, v, setter);
        if (setter == 1)
        {
            // Set beforehand so that a query which writes no height shows "inv" rather than the
            // point's initial value.
            p.setY(INVALID_DOUBLE);
            query = std::to_string(e->pointAt(1, 0, &p, PATH_VERTICAL));
            value = shown(p.getY());
        }
    }
    else
    {
        std::unique_ptr<SegmentC> e = planElement(kind, v, setter);
        if (setter == 1)
        {
            query = std::to_string(e->pointAt(1, 0, &p, PATH_HORIZONTAL));
            value = shown(p.getX());
        }
    }
    out << "deg " << id << " " << setter << " " << query << " " << value << "\n";
}
} // namespace

TEST(AlignmentReferenceTable, EveryDefinedCaseForTheIndependentCheck)
{
    const char* definePath = std::getenv("ORLA_ALIGNMENT_DEFINE");
    const char* resultsPath = std::getenv("ORLA_ALIGNMENT_RESULTS");
    if (definePath == nullptr || resultsPath == nullptr)
        GTEST_SKIP() << "run by CTest between the script's define and check steps";
    std::ifstream define(definePath);
    ASSERT_TRUE(define.good()) << definePath;
    std::ofstream out(resultsPath);
    ASSERT_TRUE(out.good()) << resultsPath;

    // Kept by name until the whole file is read, because the queries run last and look their
    // alignment up here. A later block with the same name replaces the earlier one.
    std::map<std::string, std::unique_ptr<AlignmentC>> alignments;
    struct QueryT
    {
        std::string name;
        int id;
        double x, y;
    };
    std::vector<QueryT> queries;
    std::string line;
    while (std::getline(define, line))
    {
        std::istringstream in(line);
        std::string tag;
        in >> tag;
        if (tag == "H" || tag == "V")
        {
            std::string name;
            double start = 0;
            in >> name >> start;
            auto a = std::make_unique<AlignmentC>();
            std::vector<std::unique_ptr<SegmentC>> elements;
            // The inner loop reads on in the same file, so the outer loop resumes with the line
            // after "END".
            while (std::getline(define, line) && line != "END")
            {
                std::istringstream e(line);
                std::string skip, kind;
                e >> skip >> kind;
                int result = 0;
                elements.push_back(tag == "H" ? planElement(kind, values(e), result) : profileElement(kind, values(e), result));
                // Elements of an alignment must all be accepted; those that may be refused come in
                // "D" lines, where the result is recorded instead.
                ASSERT_EQ(result, 1) << line;
            }
            if (tag == "H")
            {
                a->horizontalPath().setStartChainage(start);
                appendWithLeads(a->horizontalPath(), elements);
                writeHorizontal(out, name, *a);
            }
            else
            {
                a->verticalPath().setStartChainage(start);
                for (auto& e : elements)
                    ASSERT_TRUE(a->verticalPath().append(e));
                // Running to end + 1 takes at least one height past the profile's end. For start 0
                // and length 10.5 the last chainage asked is 11.
                const double end = start + a->verticalPath().totalLength();
                for (double c = start; c <= end + 1.0; c += 1.0)
                    out << "h " << name << " " << shown(c) << " " << shown(a->heightAtChainage(c)) << "\n";
            }
            alignments[name] = std::move(a);
        }
        else if (tag == "Q")
        {
            QueryT q;
            in >> q.name >> q.id >> q.x >> q.y;
            queries.push_back(q);
        }
        else if (tag == "D")
        {
            std::string id, kind;
            in >> id >> kind;
            writeDegenerate(out, id, kind, values(in));
        }
    }
    // Walking from point to point as a stake-out does (the quick search),
    // then each point with a full scan.
    for (bool full : {false, true})
    {
        for (const QueryT& q : queries)
        {
            AlignmentC& a = *alignments.at(q.name);
            // Requested anew before each point; the first pass never asks for it, so there the
            // order of the queries in the file matters.
            if (full)
                a.requestFullSearch();
            double chainage = 0, offset = 0, dh = 0;
            // The query has no height, so the point carries INVALID_DOUBLE and dh is left out of
            // the row.
            const int result = a.locatePoint(RoadPoint3DC(q.x, q.y, INVALID_DOUBLE), chainage, offset, dh);
            out << "loc " << q.name << " " << (full ? "full" : "quick") << " " << q.id << " " << shown(chainage) << " "
                << shown(offset) << " " << result << "\n";
        }
    }
    // A define file without queries would otherwise pass with no point located.
    EXPECT_FALSE(queries.empty());
}
