/*
 * Stores an alignment job record by record and reads one back as a flat list that a test can
 * compare with plain numbers. storeAlignment writes the head, the elements and an end record;
 * elementsOf walks the job by record id, so the stored order is the order of the list. The head
 * gives only the start chainage, while the end record becomes an entry of its own: seven stored
 * elements come back as eight.
 */
#pragma once
// Road alignments of the exchange tests: an alignment job written with the
// record classes, and its elements read back in order.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/storage/FSParabolaC.h"
#include "app/storage/FSR3dAlignmentC.h"
#include "app/storage/FSR3dAlignmentSegmentIteratorC.h"
#include "app/storage/FSR3dCurveC.h"
#include "app/storage/FSR3dEndC.h"
#include "app/storage/FSR3dLineC.h"
#include "app/storage/FSR3dSpiralC.h"
#include "app/storage/FSStorageC.h"
#include "app/framework/TimeStampT.h"
#include "platform/CoreTypes.h"

namespace alignmentrecords
{
struct ElementT
{
    std::uint8_t type;
    double length;
    // First radius by type: a curve's radius, a parabola's parameter or a spiral's start radius.
    // INVALID_DOUBLE stands for a radius that is absent, as on a line.
    double r1;
    double r2;
};

// An alignment of the kind (0 horizontal, 1 vertical) with its elements in
// a row along x; vertical: y is the height.
inline void storeAlignment(const char* job, std::int16_t kind, double startChainage, const std::vector<ElementT>& elements)
{
    FSR3dAlignmentC head;
    head.setKind(kind);
    head.setStartChainage(startChainage);
    head.setTimeStamp(TimeStampT::fromDate(2024, 6, 1, 12, 0, 0));
    head.setJobName(job);
    // A failed ASSERT leaves only this helper; the calling test runs on with a partial job.
    ASSERT_TRUE(head.store());
    double x = kind == 0 ? 1000.0 : startChainage;
    double y = kind == 0 ? 2000.0 : 100.0;
    for (const ElementT& e : elements)
    {
        // The vertical kind climbs 2 %: 200 m from height 100 ends at 104, where the next element
        // starts. Curves and spirals get end points on the same straight row, so their coordinates
        // do not follow their radii.
        const double rise = kind == 0 ? 0.0 : e.length * 0.02;
        const FSR3dPointC a("", x, y);
        const FSR3dPointC b("", x + e.length, y + rise);
        std::unique_ptr<FSR3dItemC> record;
        switch (e.type)
        {
        case FS_ITEM_ALIGNMENT_LINE:
            record = std::make_unique<FSR3dLineC>(a, b, e.length);
            break;
        case FS_ITEM_ALIGNMENT_CURVE:
            record = std::make_unique<FSR3dCurveC>(a, b, e.length, e.r1);
            break;
        case FS_ITEM_ALIGNMENT_PARABOLA:
            record = std::make_unique<FSParabolaC>(a, b, e.length, e.r1);
            break;
        // Any other type value is stored as a spiral, so a new element type needs its own case.
        default:
            record = std::make_unique<FSR3dSpiralC>(a, b, e.length, e.r1, e.r2);
            break;
        }
        record->setJobName(job);
        ASSERT_TRUE(record->store());
        x += e.length;
        y += rise;
    }
    FSR3dEndC end;
    end.setJobName(job);
    ASSERT_TRUE(end.store());
}

// The elements of an alignment job in order, its start chainage.
inline std::vector<ElementT> elementsOf(const char* job, double& startChainage)
{
    std::vector<ElementT> out;
    FSR3dAlignmentSegmentIteratorC it;
    it.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
    // An absent or empty job gives an empty list and leaves startChainage as the caller set it.
    if (!it.open(job) || it.getCount() <= 0)
        return out;
    // The iterator already stands on a record after open, so the body runs before the first step.
    do
    {
        FSRecordRefT ref;
        it.getCurrentRef(ref);
        std::uint8_t type = 0;
        // The type comes first because it decides which record class can load the reference.
        FSStorageC::getInstance()->getItemType(ref, type);
        if (type == FS_ITEM_ALIGNMENT)
        {
            FSR3dAlignmentC head;
            EXPECT_TRUE(head.load(ref));
            startChainage = head.getStartChainage();
        }
        else if (type == FS_ITEM_ALIGNMENT_LINE)
        {
            FSR3dLineC r;
            EXPECT_TRUE(r.load(ref));
            out.push_back({type, r.getLength(), INVALID_DOUBLE, INVALID_DOUBLE});
        }
        else if (type == FS_ITEM_ALIGNMENT_CURVE)
        {
            FSR3dCurveC r;
            EXPECT_TRUE(r.load(ref));
            out.push_back({type, r.getLength(), r.getRadius(), INVALID_DOUBLE});
        }
        else if (type == FS_ITEM_ALIGNMENT_SPIRAL)
        {
            FSR3dSpiralC r;
            EXPECT_TRUE(r.load(ref));
            out.push_back({type, r.getLength(), r.getStartRadius(), r.getEndRadius()});
        }
        else if (type == FS_ITEM_ALIGNMENT_PARABOLA)
        {
            FSParabolaC r;
            EXPECT_TRUE(r.load(ref));
            out.push_back({type, r.getLength(), r.getParameter(), INVALID_DOUBLE});
        }
        else if (type == FS_ITEM_ALIGNMENT_END)
            out.push_back({type, 0.0, INVALID_DOUBLE, INVALID_DOUBLE});
    } while (!it.isLast() && it.next());
    return out;
}
} // namespace alignmentrecords
