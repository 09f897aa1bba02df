/*
 * Leads the measuring of one set through its slots and works out the difference between its faces.
 * record fills the current slot and calls advance, which picks the next one from the order and the
 * targets in use, while stepBack walks the same path the other way. A complete set keeps its last
 * slot as the current one, so m_complete and not the slot tells the end. dropCurrent relies on the
 * rollback of a write transaction its caller has open.
 */
#include "app/programs/traverse/traverse/TraObservationSetC.h"

#include <cmath>

#include "app/services/GmpGeometry.h"
#include "app/storage/FSWriteTransactionC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr double TRASET_PI = 3.14159265358979;

// The difference of a target's two faces: face II turned back by pi, in
// [0, 2 pi), less face I; unset without both.
double traSetFaceDifference(const TraTargetMeasC& faceOne, const TraTargetMeasC& faceTwo)
{
    if (!faceOne.exists() || !faceTwo.exists())
        return INVALID_DOUBLE;
    double turned = faceTwo.getHz() - TRASET_PI;
    normalizeAngle2Pi(turned);
    return std::fabs(turned - faceOne.getHz());
}
} // namespace

TraObservationSetC::TraObservationSetC(std::int32_t order, bool withBacksight)
    : m_currentSlot(withBacksight ? TRA_SLOT_BS_I : TRA_SLOT_FS_I), m_order(order), m_withBacksight(withBacksight)
{
}

// An order or slot without a case leaves both the slot and the complete mark as they were, and the
// answer is still 1.
int TraObservationSetC::advance()
{
    const bool bs = m_withBacksight;
    const bool fs = m_withForesight;
    std::int32_t next = m_currentSlot;
    bool complete = false;
    switch (m_order)
    {
    // Slots run 0, 2, 3, 1 with both targets, 0, 1 with the backsight alone and 2, 3 with the
    // foresight alone.
    case TRA_ORDER_BFFB:
        switch (m_currentSlot)
        {
        case TRA_SLOT_BS_I:
            next = fs ? TRA_SLOT_FS_I : TRA_SLOT_BS_II;
            break;
        case TRA_SLOT_BS_II:
            complete = true;
            break;
        case TRA_SLOT_FS_I:
            next = fs ? TRA_SLOT_FS_II : TRA_SLOT_BS_II;
            break;
        case TRA_SLOT_FS_II:
            if (bs)
                next = TRA_SLOT_BS_II;
            else
                complete = true;
            break;
        default:
            break;
        }
        break;
    // Slots run 0, 1, 3, 2 with both targets: the foresight begins in face II, the face the
    // backsight ended in. One target alone runs face I, then face II.
    case TRA_ORDER_BBFF:
        switch (m_currentSlot)
        {
        case TRA_SLOT_BS_I:
            next = TRA_SLOT_BS_II;
            break;
        case TRA_SLOT_BS_II:
            if (fs)
                next = TRA_SLOT_FS_II;
            else
                complete = true;
            break;
        case TRA_SLOT_FS_I:
            if (bs)
                complete = true;
            else
                next = TRA_SLOT_FS_II;
            break;
        case TRA_SLOT_FS_II:
            if (fs && bs)
                next = TRA_SLOT_FS_I;
            else
                complete = true;
            break;
        default:
            break;
        }
        break;
    case TRA_ORDER_BF:
        switch (m_currentSlot)
        {
        case TRA_SLOT_BS_I:
            if (fs)
                next = TRA_SLOT_FS_I;
            else
                complete = true;
            break;
        case TRA_SLOT_FS_I:
            complete = true;
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    if (complete)
        m_complete = true;
    else
        m_currentSlot = next;
    return 1;
}

int TraObservationSetC::stepBack()
{
    // Cleared even when the slot has no earlier one and stays where it is, as the first slot of an
    // order does.
    m_complete = false;
    const bool bs = m_withBacksight;
    const bool fs = m_withForesight;
    std::int32_t previous = m_currentSlot;
    switch (m_order)
    {
    case TRA_ORDER_BFFB:
        switch (m_currentSlot)
        {
        case TRA_SLOT_NONE:
            previous = TRA_SLOT_BS_I;
            break;
        case TRA_SLOT_BS_II:
            previous = fs ? TRA_SLOT_FS_II : TRA_SLOT_BS_I;
            break;
        case TRA_SLOT_FS_I:
            if (bs)
                previous = TRA_SLOT_BS_I;
            break;
        case TRA_SLOT_FS_II:
            previous = TRA_SLOT_FS_I;
            break;
        default:
            break;
        }
        break;
    case TRA_ORDER_BBFF:
        switch (m_currentSlot)
        {
        case TRA_SLOT_NONE:
        case TRA_SLOT_BS_II:
            previous = TRA_SLOT_BS_I;
            break;
        case TRA_SLOT_FS_I:
            if (bs)
                previous = TRA_SLOT_FS_II;
            break;
        case TRA_SLOT_FS_II:
            previous = bs ? TRA_SLOT_BS_II : TRA_SLOT_FS_I;
            break;
        default:
            break;
        }
        break;
    case TRA_ORDER_BF:
        if (m_currentSlot == TRA_SLOT_FS_I && bs)
            previous = TRA_SLOT_BS_I;
        break;
    default:
        break;
    }
    m_currentSlot = previous;
    return 1;
}

int TraObservationSetC::record()
{
    // TRA_SLOT_NONE is -1 and would index before the array.
    if (m_currentSlot < 0 || m_currentSlot >= SLOTS)
        return 0;
    TraTargetMeasC& target = m_targets[m_currentSlot];
    if (target.exists())
        target.deleteStored();
    // Without a measurement there is no advance: the slot stays current and the same target can be
    // recorded again.
    if (!target.takeLastMeasurement())
        return 0;
    advance();
    return 1;
}

bool TraObservationSetC::dropCurrent()
{
    if (m_currentSlot < 0 || m_currentSlot >= SLOTS || !m_targets[m_currentSlot].isHeld())
        return true;
    // The callback needs its own copies of the slot and the reference: by the time of a rollback,
    // record may have refilled the slot and moved m_currentSlot on. It also holds this, so the set
    // must still exist, at the same address, when the transaction ends.
    const std::int32_t slot = m_currentSlot;
    const FSRecordRefT held = m_targets[slot].getRef();
    if (!m_targets[slot].deleteStored())
        return false;
    // Rolled back, the measurement is in the job again: its slot holds it.
    FSWriteTransactionC::onRollback([this, slot, held] { m_targets[slot].setRef(held); });
    return true;
}

bool TraObservationSetC::reset()
{
    bool deleted = true;
    // deleteStored stands left of the && so that it runs for every slot; the other way round, the
    // first failure would skip the remaining deletes.
    for (TraTargetMeasC& target : m_targets)
        deleted = target.deleteStored() && deleted;
    m_complete = false;
    m_currentSlot = startSlot();
    return deleted;
}

bool TraObservationSetC::discardSlot(std::int32_t slot)
{
    // A slot outside 0 to 3 has nothing to delete, but still clears the complete mark and answers
    // true.
    if (slot >= 0 && slot < SLOTS && !m_targets[slot].deleteStored())
        return false;
    m_complete = false;
    return true;
}

double TraObservationSetC::maxFaceDifference() const
{
    if (m_order == TRA_ORDER_BF)
        return INVALID_DOUBLE;
    const double backsight = traSetFaceDifference(m_targets[TRA_SLOT_BS_I], m_targets[TRA_SLOT_BS_II]);
    const double foresight = traSetFaceDifference(m_targets[TRA_SLOT_FS_I], m_targets[TRA_SLOT_FS_II]);
    // An unset difference is not below INVALID_DOUBLE, so the other target's decides alone. With
    // both unset, this returns the foresight's INVALID_DOUBLE.
    if (!(backsight < INVALID_DOUBLE))
        return foresight;
    if (!(foresight < INVALID_DOUBLE))
        return backsight;
    return backsight > foresight ? backsight : foresight;
}

TraTargetMeasC TraObservationSetC::getTarget(std::int32_t slot) const
{
    return slot >= 0 && slot < SLOTS ? m_targets[slot] : TraTargetMeasC();
}
