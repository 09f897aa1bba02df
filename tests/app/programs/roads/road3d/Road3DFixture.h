#pragma once
// The fixture of the road 3D tests: the survey's fixture (real job files,
// pools, boxes, a main object) and alignment jobs written as the program
// writes them, from kernel elements.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AlignmentTestSupport.h"
#include "SurveyFixture.h"
#include "app/programs/roads/road3d/Road3DApplC.h"
#include "app/programs/roads/road3d/Road3DDataC.h"
#include "app/storage/FSR3dAlignmentC.h"
#include "app/storage/FSR3dAlignmentSegmentIteratorC.h"
#include "app/storage/FSR3dEndC.h"
#include "app/storage/FSR3dItemC.h"

namespace road3dtest
{
using roadtest::curve;
using roadtest::line;
using roadtest::spiral;

inline std::unique_ptr<SegmentC> parabola(double x1, double y1, double x2, double y2, double k)
{
    auto p = std::make_unique<ParabolaC>();
    EXPECT_EQ(p->setFromPoints(RoadPointC(x1, y1), RoadPointC(x2, y2), k), 1);
    return p;
}

inline FixStringT wideName(const char* name)
{
    FixStringT text;
    text.assignNarrow(name);
    return text;
}

class Road3DFixture : public survey::SurveyFixture
{
protected:
    // Writes the elements as the alignment job of the name, as the editors
    // do at their end.
    bool storePath(Road3DDataC& data, const char* name, PathKind kind, std::vector<std::unique_ptr<SegmentC>> elements,
                   double startChainage = 0.0)
    {
        PathC path;
        path.setPathKind(kind);
        path.setName(wideName(name));
        path.setStartChainage(startChainage);
        for (auto& e : elements)
            EXPECT_TRUE(path.append(e));
        return data.storeAlignment(path);
    }
    // A horizontal alignment of one straight, and a profile of one grade.
    bool storeStraight(Road3DDataC& data, const char* name)
    {
        std::vector<std::unique_ptr<SegmentC>> elements;
        elements.push_back(line(0, 0, 100, 0));
        return storePath(data, name, PATH_HORIZONTAL, std::move(elements));
    }
    bool storeGrade(Road3DDataC& data, const char* name)
    {
        std::vector<std::unique_ptr<SegmentC>> elements;
        elements.push_back(line(0, 10, 100, 11));
        return storePath(data, name, PATH_VERTICAL, std::move(elements));
    }
    // The item types of an alignment job in storage order.
    static std::vector<int> recordTypes(const char* name)
    {
        std::vector<int> types;
        FSR3dAlignmentSegmentIteratorC it;
        if (!it.open(name) || it.getCount() <= 0)
            return types;
        for (int i = 0; i < it.getCount(); ++i)
        {
            if (i > 0)
                it.next();
            FSRecordRefT ref;
            it.getCurrentRef(ref);
            types.push_back(getItemType(ref));
        }
        return types;
    }
    // Head, the records given and end, written straight into the job.
    static void writeRecords(const char* job, int kind, std::vector<std::unique_ptr<FSR3dItemC>> records,
                             bool withEnd = true)
    {
        FSR3dAlignmentC head;
        head.setKind(static_cast<std::int16_t>(kind));
        head.setStartChainage(0.0);
        ASSERT_TRUE(head.setJobName(job));
        ASSERT_TRUE(head.store());
        for (auto& r : records)
        {
            ASSERT_TRUE(r->setJobName(job));
            ASSERT_TRUE(r->store());
        }
        if (withEnd)
        {
            FSR3dEndC end;
            ASSERT_TRUE(end.setJobName(job));
            ASSERT_TRUE(end.store());
        }
    }
};
} // namespace road3dtest
