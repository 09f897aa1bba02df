#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/programs/roads/alignment/AlignmentC.h"
#include "app/programs/roads/alignment/RoadPoint3DC.h"
#include "app/programs/roads/alignment/RoadPointC.h"
#include "app/services/PointLookupC.h"
#include "app/storage/FSR3dAlignmentIteratorExtendC.h"

// The working data of the road 3D program: the point search, the editor's
// working point, the last measured point, the alignment and the two lists of
// stored alignments (horizontal ones, and profiles with a "no profile"
// position at the seam after the last). Converts between the kernel's paths
// and the alignment jobs (content type 4: head, elements, end record).
class Road3DDataC
{
public:
    // Program code of the road programs in the shared services and records.
    static constexpr std::uint8_t PROGRAM_CODE = 96;
    static constexpr std::uint8_t APP_SUB_ID = 2;

    Road3DDataC();
    virtual ~Road3DDataC();
    Road3DDataC(const Road3DDataC&) = delete;
    Road3DDataC& operator=(const Road3DDataC&) = delete;

    PointLookupC& getLookup() { return m_lookup; }
    RoadPointC& getWorkingPoint() { return m_workingPoint; }
    RoadPoint3DC& getMeasuredPoint() { return m_measuredPoint; }
    std::uint8_t getPointMeasured() const { return m_pointMeasured; }
    void setPointMeasured(std::uint8_t measured) { m_pointMeasured = measured; }
    std::uint8_t getHorizontalInWork() const { return m_horizontalInWork; }
    void setHorizontalInWork(std::uint8_t horizontal) { m_horizontalInWork = horizontal; }
    AlignmentC& getAlignment() { return m_alignment; }
    FSR3dAlignmentIteratorExtendC& getHorizontalList() { return m_horizontalList; }
    FSR3dAlignmentIteratorExtendC& getVerticalList() { return m_verticalList; }

    // Builds the path from the alignment job of that name (at most 16
    // characters). True when every record gave its element; a job without
    // records is true and leaves the path unchanged. With lead lines (a
    // horizontal path to measure on) a straight of SegmentC::LEAD_LENGTH is
    // put before the first and after the last element. False for a record of
    // another type, an element whose values the kernel refused (it stays in
    // the path, so a review shows it) and a profile element running back in
    // chainage (removed; the load ends there).
    bool loadAlignment(const FixStringT& name, PathC& path, bool withLeadLines);
    // Writes the path (without lead lines) as the alignment job of its name,
    // in one transaction: all of it, or on any failure nothing (false).
    bool storeAlignment(PathC& path);
    // Starts both lists again (after every store and deletion).
    void restartLists();

private:
    PointLookupC m_lookup;
    RoadPointC m_workingPoint;
    RoadPoint3DC m_measuredPoint;
    std::uint8_t m_pointMeasured = 0;
    std::uint8_t m_horizontalInWork = 1;
    AlignmentC m_alignment;
    FSR3dAlignmentIteratorExtendC m_horizontalList;
    FSR3dAlignmentIteratorExtendC m_verticalList;
};
