/*
 * Keeps the single calculation state that the traverse computations and dialogs share, and answers
 * questions about how the traverse closes. The answers are not stored: they are worked out on each
 * call from which of the four known points are valid, while isLinked() goes by the kind set last.
 * The state is built on the first request and lives until it is destroyed explicitly.
 */
#include "app/programs/traverse/traverse/TraCalcStateT.h"

#include <memory>

#include "app/framework/DevFacade.h"
#include "app/services/GmpGeometry.h"

namespace
{
constexpr unsigned short TRACALCSTATE_JOB = 913;
constexpr double TRACALCSTATE_LOOP = 0.001;

// The pointer starts empty. After destroyTraverseCalcState() the next request builds a new state,
// and references obtained before are no longer valid.
std::unique_ptr<TraCalcStateT>& traCalcStateHolder()
{
    static std::unique_ptr<TraCalcStateT> state;
    return state;
}
} // namespace

TraCalcStateT::TraCalcStateT()
{
    reset();
}

void TraCalcStateT::readJobName()
{
    char job[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(TRACALCSTATE_JOB, job) != 0)
        job[0] = '\0';
    // The last byte is kept for the terminator, so a longer name is cut. The loop reads the source
    // up to that length, which DEV_SYS_TEXT_SIZE must cover.
    for (std::size_t i = 0; i < sizeof m_jobName; ++i)
        m_jobName[i] = i < sizeof m_jobName - 1 ? job[i] : '\0';
}

// The job name is read afresh, tying the state to the job current at this moment. The fit is not
// touched.
void TraCalcStateT::reset()
{
    m_startPoint.clear();
    m_startRefPoint.clear();
    m_endPoint.clear();
    m_endRefPoint.clear();
    m_result.reset();
    m_useStartAzimuth = 0;
    m_adjustMethod = TRA_ADJ_BY_DISTANCE;
    m_heightAdjust = TRA_HEIGHT_PER_LEG;
    m_keepSideShotDistances = 0;
    m_traverseKind = TRA_KIND_LINKED;
    m_recordsDue = 0;
    readJobName();
}

const TraPointC* TraCalcStateT::getPoint(std::int32_t code) const
{
    switch (code)
    {
    case TRA_CALC_START:
        return &m_startPoint;
    case TRA_CALC_START_REF:
        return &m_startRefPoint;
    case TRA_CALC_END:
        return &m_endPoint;
    case TRA_CALC_END_REF:
        return &m_endRefPoint;
    default:
        return nullptr;
    }
}

TraPointC* TraCalcStateT::getPoint(std::int32_t code)
{
    // Reuses the const lookup; casting the const away is sound because this object is itself not
    // const here.
    return const_cast<TraPointC*>(static_cast<const TraCalcStateT*>(this)->getPoint(code));
}

void TraCalcStateT::setPoint(const TraPointC& point, std::int32_t code)
{
    // An unknown code yields null and the point is dropped silently.
    if (TraPointC* target = getPoint(code))
        *target = point;
}

bool TraCalcStateT::isPresent(std::int32_t code) const
{
    const TraPointC* point = getPoint(code);
    return point != nullptr && point->isValid();
}

bool TraCalcStateT::isLinked() const
{
    return m_traverseKind == TRA_KIND_LINKED || m_traverseKind == TRA_KIND_LINKED_UNORIENTED;
}

bool TraCalcStateT::hasAngularClosure() const
{
    // An angular closure needs a known direction at both ends; at the start, an azimuth in use can
    // stand in for the reference point.
    return isPresent(TRA_CALC_START) && isPresent(TRA_CALC_END) && isPresent(TRA_CALC_END_REF) &&
           (isPresent(TRA_CALC_START_REF) || m_useStartAzimuth != 0);
}

bool TraCalcStateT::closesOnEndReference() const
{
    return !isPresent(TRA_CALC_END) && isPresent(TRA_CALC_END_REF);
}

bool TraCalcStateT::isLoop() const
{
    if (!isPresent(TRA_CALC_START))
        return false;
    const double tolerance = TRACALCSTATE_LOOP;
    if (isPresent(TRA_CALC_END) && arePointObjectsEqual(&m_startPoint, &m_endPoint, &tolerance))
        return true;
    // Reached with an end point that differs from the start too, but closesOnEndReference() is
    // then false, so the end reference counts only when no end point is present.
    return closesOnEndReference() && arePointObjectsEqual(&m_startPoint, &m_endRefPoint, &tolerance);
}

TraCalcStateT& getTraverseCalcState()
{
    std::unique_ptr<TraCalcStateT>& state = traCalcStateHolder();
    if (state == nullptr)
        state = std::make_unique<TraCalcStateT>();
    return *state;
}

void destroyTraverseCalcState()
{
    traCalcStateHolder().reset();
}
