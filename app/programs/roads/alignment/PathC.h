#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "app/framework/FixStringT.h"
#include "app/programs/roads/alignment/SegmentC.h"

// An ordered chain of elements with a running chainage. A horizontal path
// used for locating points carries a lead-in straight before its first
// element and a lead-out straight after its last (SegmentC::LEAD_LENGTH
// each); chainages then count from the end of the lead-in.
class PathC
{
public:
    // 200 elements between the lead lines: the alignment import stops at
    // as many lines, so an alignment read in always fits.
    static constexpr std::uint16_t MAX_SEGMENTS = 202;

    PathC();
    PathC(const PathC&) = delete;
    PathC& operator=(const PathC&) = delete;
    ~PathC();

    void setPathKind(PathKind kind) { m_pathKind = kind; }
    PathKind getPathKind() const { return m_pathKind; }
    void setName(const FixStringT& name) { m_name.assign(name); }
    const FixStringT& getName() const { return m_name; }
    void setStartChainage(double chainage) { m_startChainage = chainage; }
    double getStartChainage() const { return m_startChainage; }

    // Takes the segment (the pointer is then null) unless the path is full
    // or the next slot is taken: then false and the segment stays the
    // caller's.
    bool append(std::unique_ptr<SegmentC>& segment);
    // Puts the segment into the slot (index below 202), deleting what was
    // there; count and cursor stay.
    bool replaceAt(std::unique_ptr<SegmentC>& segment, std::uint16_t index);
    // Deletes the segment in the slot; meant for the last one.
    void removeAt(std::uint16_t index);
    void clear();

    // Null for an empty slot or an index beyond the path.
    SegmentC* segmentAt(std::uint16_t index) const;
    std::uint16_t count() const { return m_count; }
    SegmentC* lastSegment() const { return segmentAt(m_lastIndex); }
    SegmentC* currentSegment() const { return segmentAt(m_cursor); }
    std::uint16_t currentIndex() const { return m_cursor; }
    void toFirst() { m_cursor = m_firstIndex; }
    void toLast() { m_cursor = m_lastIndex; }
    // The cursor may reach count (past the end).
    bool next();
    bool previous();
    bool isPastEnd() const { return m_cursor >= m_count; }
    bool isAtFirst() const { return m_cursor <= m_firstIndex; }
    bool setCurrent(std::uint16_t index);
    bool hasLeadIn() const;

    // The segment at that chainage (the cursor moves to it), or null: before
    // the start by more than 0.001 the lead-in; at or beyond the end of the
    // last segment nothing.
    SegmentC* segmentAtChainage(double chainage);
    // The chainage at the start of the segment at the cursor.
    double chainageAtSegmentStart() const;
    // The length between the lead lines (all of it without them).
    double totalLength() const;

private:
    double lengthOf(const SegmentC* segment) const;

    FixStringT m_name;
    PathKind m_pathKind = PATH_UNSET;
    std::array<std::unique_ptr<SegmentC>, MAX_SEGMENTS> m_segments;
    std::uint16_t m_cursor = 0;
    std::uint16_t m_lastIndex = 0;
    std::uint16_t m_count = 0;
    std::uint16_t m_firstIndex = 0;
    double m_startChainage = 0.0;
    double m_total = 0.0;
};
