/*
 * Owns the segments of one path in a fixed array and finds chainages by adding up their lengths in
 * slot order. append, replaceAt and removeAt keep the running total in step, and a cursor marks
 * the segment that chainageAtSegmentStart refers to. A first segment of lead length is a lead-in,
 * which lies ahead of the start chainage and is left out of chainages and total.
 */
#include "app/programs/roads/alignment/PathC.h"

namespace
{
constexpr double PATH_LEAD_MATCH = 0.001;
constexpr double PATH_BOTH_LEADS = 2.0 * SegmentC::LEAD_LENGTH;
constexpr double PATH_BEFORE_START = 0.001;
} // namespace

PathC::PathC() = default;

PathC::~PathC() = default;

double PathC::lengthOf(const SegmentC* segment) const
{
    if (segment == nullptr)
        return INVALID_DOUBLE;
    // length() may compute a spiral's frame; the path's own state stays.
    return roadNumberOrInvalid(const_cast<SegmentC*>(segment)->length(m_pathKind));
}

bool PathC::append(std::unique_ptr<SegmentC>& segment)
{
    // On refusal the caller still owns the segment. The slot can be occupied because replaceAt may
    // fill one beyond m_count.
    if (segment == nullptr || m_count >= MAX_SEGMENTS || m_segments[m_count] != nullptr)
        return false;
    if (m_count == 0)
        m_total = 0.0;
    const double length = lengthOf(segment.get());
    if (isValidDouble(length))
        m_total += length;
    m_segments[m_count] = std::move(segment);
    m_cursor = m_count;
    m_lastIndex = m_count;
    ++m_count;
    return true;
}

bool PathC::replaceAt(std::unique_ptr<SegmentC>& segment, std::uint16_t index)
{
    if (segment == nullptr || index >= MAX_SEGMENTS)
        return false;
    if (m_segments[index] != nullptr)
    {
        // The old length must come off before the assignment destroys that segment. The count and
        // cursor stay unchanged.
        const double old = lengthOf(m_segments[index].get());
        if (isValidDouble(old))
            m_total -= old;
    }
    const double length = lengthOf(segment.get());
    if (isValidDouble(length))
        m_total += length;
    m_segments[index] = std::move(segment);
    return true;
}

void PathC::removeAt(std::uint16_t index)
{
    if (index >= MAX_SEGMENTS || m_segments[index] == nullptr)
        return;
    const double old = lengthOf(m_segments[index].get());
    if (isValidDouble(old))
        m_total -= old;
    // Later segments are not moved down, so the slots below m_count stay without a gap only if the
    // highest one is removed.
    m_segments[index].reset();
    if (m_count > 0)
        --m_count;
    if (m_count > 0)
        m_lastIndex = static_cast<std::uint16_t>(m_count - 1);
}

void PathC::clear()
{
    for (auto& segment : m_segments)
        segment.reset();
    m_cursor = 0;
    m_lastIndex = 0;
    m_count = 0;
    m_firstIndex = 0;
    m_startChainage = 0.0;
    m_total = 0.0;
    m_name.clear();
}

SegmentC* PathC::segmentAt(std::uint16_t index) const
{
    return index < MAX_SEGMENTS ? m_segments[index].get() : nullptr;
}

bool PathC::next()
{
    // The cursor may come to rest one past the last segment, which setCurrent would refuse: with
    // three segments next reaches 3, setCurrent accepts up to 2.
    if (m_cursor < m_count)
    {
        ++m_cursor;
        return true;
    }
    return false;
}

bool PathC::previous()
{
    if (m_cursor > m_firstIndex)
    {
        --m_cursor;
        return true;
    }
    return false;
}

bool PathC::setCurrent(std::uint16_t index)
{
    if (index < m_firstIndex || index > m_lastIndex)
        return false;
    m_cursor = index;
    return true;
}

bool PathC::hasLeadIn() const
{
    if (m_count == 0)
        return false;
    const double first = lengthOf(m_segments[m_firstIndex].get());
    return isValidDouble(first) && isWithinTolerance(first, SegmentC::LEAD_LENGTH, PATH_LEAD_MATCH);
}

SegmentC* PathC::segmentAtChainage(double chainage)
{
    const double base = m_startChainage;
    const bool lead = hasLeadIn();
    // Chainages less than 0.001 short of the start are not sent to the lead-in but fall to the
    // first segment after it.
    if (lead && chainage < base - PATH_BEFORE_START)
    {
        m_cursor = m_firstIndex;
        return segmentAt(m_firstIndex);
    }
    if (chainage < base && !lead)
        return nullptr;
    double acc = base;
    for (std::uint16_t i = lead ? 1 : 0; i < m_count; ++i)
    {
        const double length = lengthOf(m_segments[i].get());
        if (!isValidDouble(length))
            continue;
        acc += length;
        // A joint belongs to the segment that starts there. Without a lead-in, start 1000 and
        // lengths 50 and 30 put 1050 in the second segment, while 1080 finds none and leaves the
        // cursor alone.
        if (chainage < acc)
        {
            m_cursor = i;
            return m_segments[i].get();
        }
    }
    return nullptr;
}

double PathC::chainageAtSegmentStart() const
{
    double acc = m_startChainage;
    for (std::uint16_t i = hasLeadIn() ? 1 : 0; i < m_cursor && i < MAX_SEGMENTS; ++i)
    {
        const double length = lengthOf(m_segments[i].get());
        if (isValidDouble(length))
            acc += length;
    }
    return roadNumberOrInvalid(acc);
}

double PathC::totalLength() const
{
    // A lead-in is taken to imply a lead-out of the same length, so both come off the total.
    return roadNumberOrInvalid(hasLeadIn() ? m_total - PATH_BOTH_LEADS : m_total);
}
