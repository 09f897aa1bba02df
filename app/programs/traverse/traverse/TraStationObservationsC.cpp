/*
 * Guides the measuring of one station through its sets and reduces them to means. record() stores
 * a target, and once the set is complete checkSetTolerance() lets the operator accept it or repeat
 * a part; only an accepted set moves the station on. The sets in memory mirror the measurements in
 * the job, so the steps that delete across several records copy the sets first and put them back
 * when the delete fails. computeMeans() reads the stored measurements again and does not rely on
 * values kept here.
 */
#include "app/programs/traverse/traverse/TraStationObservationsC.h"

#include <cmath>

#include "app/programs/traverse/traverse/TraSetTolExceededMsgC.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/GmpGeometry.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSReadTransactionC.h"
#include "app/storage/FSWriteTransactionC.h"

namespace
{
constexpr double TRAOBS_PI = 3.14159265358979;

// A mean of directions: each taken relative to the first, reduced to
// (-pi, pi], so directions on both sides of north average to north and not
// to south.
class TraMeanDirectionT
{
public:
    // In degrees, 350 and 10 give relative values 0 and 20, a mean of 10, and 350 + 10 = 360,
    // which is reduced to 0.
    void add(double direction)
    {
        if (m_count == 0)
            m_first = direction;
        double relative = direction - m_first;
        normalizeAnglePi(relative);
        // Moves exactly -pi to +pi, so two opposite directions fall on the same side whichever
        // sign the reduction gave.
        if (relative <= -TRAOBS_PI)
            relative += 2.0 * TRAOBS_PI;
        m_sum += relative;
        ++m_count;
    }
    bool isSet() const { return m_count > 0; }
    // Call only when isSet(): the count is divided by without a test.
    double mean() const
    {
        double value = m_first + m_sum / m_count;
        normalizeAngle2Pi(value);
        return value;
    }

private:
    double m_first = 0.0;
    double m_sum = 0.0;
    int m_count = 0;
};

// A plain mean that yields INVALID_DOUBLE when nothing was added, so a missing distance does not
// read as zero.
class TraMeanT
{
public:
    void add(double value)
    {
        m_sum += value;
        ++m_count;
    }
    double mean() const { return m_count > 0 ? m_sum / m_count : INVALID_DOUBLE; }

private:
    double m_sum = 0.0;
    int m_count = 0;
};

// What the means read of a target, from one load of its measurement.
struct TraObsLoadedT
{
    explicit TraObsLoadedT(const TraTargetMeasC& target)
    {
        FSMeasurementC measurement;
        // Only a held target is loaded. If the load fails, exists stays false and the values stay
        // INVALID_DOUBLE.
        exists = target.isHeld() && measurement.load(target.getRef());
        if (!exists)
            return;
        hz = measurement.getHz();
        // A measurement of angles only still counts for the directions; it just adds nothing to
        // the distance and height means.
        hasDistance = measurement.hasDistance();
        if (hasDistance)
        {
            horizontalDistance = measurement.getHorizontalDistance();
            heightDifference = measurement.getHeightDifference();
        }
    }
    bool exists = false;
    bool hasDistance = false;
    double hz = INVALID_DOUBLE;
    double horizontalDistance = INVALID_DOUBLE;
    double heightDifference = INVALID_DOUBLE;
};

double traObsReduced(double angle)
{
    normalizeAngle2Pi(angle);
    return angle;
}
} // namespace

// The set count is held between 1 and MAX_SETS: 0 becomes 1 and 12 becomes 10. The first set
// therefore exists in any station, which the foresight queries rely on when they use m_sets[0]
// untested.
TraStationObservationsC::TraStationObservationsC(std::int32_t order, std::int16_t setCount, double setTolerance,
                                                 bool checkSets, bool withBacksight)
    : m_setCount(setCount < 1 ? 1 : (setCount > MAX_SETS ? MAX_SETS : setCount)), m_setTolerance(setTolerance),
      m_checkSets(checkSets), m_withBacksight(withBacksight), m_order(order)
{
    for (int i = 0; i < m_setCount; ++i)
        m_sets[i] = std::make_unique<TraObservationSetC>(order, withBacksight);
}

TraObservationSetC* TraStationObservationsC::getSet(int index) const
{
    return index >= 0 && index < m_setCount ? m_sets[index].get() : nullptr;
}

TraObservationSetC* TraStationObservationsC::getCurrentSetObject() const
{
    return getSet(m_currentSet);
}

int TraStationObservationsC::record()
{
    TraObservationSetC* set = getCurrentSetObject();
    if (set == nullptr || !set->record())
        return 1;
    if (!set->isComplete())
        return 1;
    // A zero here means a repeat has been prepared, so the station stays on this set.
    if (!checkSetTolerance())
        return 1;
    if (m_currentSet >= m_setCount - 1)
        return 0;
    nextSet();
    return 1;
}

int TraStationObservationsC::checkSetTolerance()
{
    TraObservationSetC* set = getCurrentSetObject();
    if (set == nullptr || !m_checkSets || m_order == TRA_ORDER_BF)
        return 1;
    double difference = set->maxFaceDifference();
    // Written as a negation so that a NaN also skips the check, like a missing difference.
    if (!(difference < INVALID_DOUBLE))
        return 1;
    // Brings a difference across the zero direction back to its small size: 359.999 degrees
    // becomes -0.001.
    normalizeAnglePi(difference);
    if (std::fabs(difference) <= m_setTolerance)
        return 1;
    // Left only by accepting the set or by a repeat whose delete succeeded; a failed delete asks
    // again.
    for (;;)
    {
        int answer = 3;
        {
            TraSetTolExceededMsgC box(m_setTolerance, difference);
            answer = box.run();
        }
        if (answer == TraSetTolExceededMsgC::ANSWER_REMEASURE_LAST)
        {
            if (remeasureCurrent())
                return 0;
        }
        else if (answer == TraSetTolExceededMsgC::ANSWER_RESET_SET)
        {
            // The set's measurements go together: one transaction.
            const TraObservationSetC before = *set;
            {
                FSWriteTransactionC whole(nullptr, {});
                if (set->reset() && whole.commit())
                    return 0;
            }
            *set = before;
        }
        else
        {
            // Any answer other than the two repeats counts as acceptance.
            return 1;
        }
        // The repeat's delete failed: the set holds what the job holds,
        // and the operator chooses again.
        IntMemoryFullDlgC full;
        full.run();
    }
}

bool TraStationObservationsC::canStepBack() const
{
    const TraObservationSetC* set = getCurrentSetObject();
    // False only at the start slot of the first set, where nothing has been measured yet, or
    // without a current set.
    return set != nullptr && !(m_currentSet == 0 && set->getCurrentSlot() == set->startSlot());
}

bool TraStationObservationsC::undoLast()
{
    if (!canStepBack())
        return true;
    const SavedT saved = save();
    TraObservationSetC* set = getCurrentSetObject();
    // At the start of a later set the last measured target belongs to the set before. That set
    // still stands on its last slot, so its complete mark is cleared and no step back is needed.
    // previousSet() cannot fail here, because canStepBack() has ruled out the first set.
    if (set->getCurrentSlot() == set->startSlot())
    {
        previousSet();
        set = getCurrentSetObject();
        set->setComplete(false);
    }
    else
    {
        set->stepBack();
    }
    if (set->discardSlot(set->getCurrentSlot()))
        return true;
    // Takes back the set change, the cleared mark and the step, so memory again agrees with the
    // job.
    restore(saved);
    return false;
}

bool TraStationObservationsC::remeasureCurrent()
{
    if (!canStepBack())
        return true;
    TraObservationSetC* set = getCurrentSetObject();
    return set->discardSlot(set->getCurrentSlot());
}

bool TraStationObservationsC::resetAll()
{
    // Every set's measurements (each with its coding) go together: one
    // transaction (inside a caller's, the caller's commit decides).
    const SavedT saved = save();
    FSWriteTransactionC whole(nullptr, {});
    bool deleted = true;
    // Stops at the first failed delete; whatever was reset before it is put back by restore().
    for (int i = 0; i < m_setCount && deleted; ++i)
        deleted = m_sets[i]->reset();
    m_currentSet = 0;
    if (deleted && whole.commit())
        return true;
    restore(saved);
    return false;
}

// Copies the sets by value, so later changes to the live sets do not reach the saved ones.
TraStationObservationsC::SavedT TraStationObservationsC::save() const
{
    SavedT saved;
    for (int i = 0; i < m_setCount; ++i)
        saved.sets.push_back(*m_sets[i]);
    saved.currentSet = m_currentSet;
    saved.withForesight = m_withForesight;
    return saved;
}

void TraStationObservationsC::restore(const SavedT& saved)
{
    for (std::size_t i = 0; i < saved.sets.size() && i < static_cast<std::size_t>(m_setCount); ++i)
        *m_sets[i] = saved.sets[i];
    m_currentSet = saved.currentSet;
    m_withForesight = saved.withForesight;
}

// Switching the foresight off while its slot is waiting moves on past it. That can complete the
// set, which then goes through the same tolerance check as in record(); the next set starts only
// if the check accepts and this is not the last one.
void TraStationObservationsC::setWithForesight(bool with)
{
    if (with == m_withForesight)
        return;
    m_withForesight = with;
    for (int i = 0; i < m_setCount; ++i)
        m_sets[i]->setWithForesight(with);
    TraObservationSetC* set = getCurrentSetObject();
    if (with || set == nullptr)
        return;
    if (set->getCurrentSlot() == TRA_SLOT_FS_I || set->getCurrentSlot() == TRA_SLOT_FS_II)
    {
        set->advance();
        if (set->isComplete() && checkSetTolerance() && m_currentSet < m_setCount - 1)
            nextSet();
    }
}

// Does not wrap: with three sets the index goes 0, 1, 2 and then stays, returning 0.
int TraStationObservationsC::nextSet()
{
    if (m_currentSet >= m_setCount - 1)
        return 0;
    ++m_currentSet;
    return 1;
}

int TraStationObservationsC::previousSet()
{
    if (m_currentSet <= 0)
        return 0;
    --m_currentSet;
    return 1;
}

bool TraStationObservationsC::isCurrentSetValid() const
{
    const TraObservationSetC* set = getCurrentSetObject();
    return set != nullptr && set->hasCurrentSlot();
}

bool TraStationObservationsC::isComplete() const
{
    const TraObservationSetC* set = getCurrentSetObject();
    // Earlier sets are not looked at again; it is enough that the last one is current and
    // complete.
    return set != nullptr && set->isComplete() && m_currentSet == m_setCount - 1;
}

bool TraStationObservationsC::isFirstForesightMissing() const
{
    return !m_sets[0]->getTarget(TRA_SLOT_FS_I).exists();
}

bool TraStationObservationsC::hasFirstForesight() const
{
    return m_sets[0]->getTarget(TRA_SLOT_FS_I).exists() || m_sets[0]->getTarget(TRA_SLOT_FS_II).exists();
}

// In the first set the twin is the same point in the other face, and only if that face comes
// earlier in the order: with BBFF the foresight's face II precedes face I, with BFFB it is the
// other way round. In later sets it is the same slot of the set before.
FSRecordRefT TraStationObservationsC::getCodingRefOfTwin() const
{
    const TraObservationSetC* set = getCurrentSetObject();
    if (set == nullptr)
        return FSRecordRefT::empty();
    const std::int32_t slot = set->getCurrentSlot();
    if (m_currentSet == 0)
    {
        if (slot == TRA_SLOT_BS_II)
            return set->getTarget(TRA_SLOT_BS_I).getCodingRef();
        if (m_order == TRA_ORDER_BBFF && slot == TRA_SLOT_FS_I)
            return set->getTarget(TRA_SLOT_FS_II).getCodingRef();
        if (m_order == TRA_ORDER_BFFB && slot == TRA_SLOT_FS_II)
            return set->getTarget(TRA_SLOT_FS_I).getCodingRef();
        return FSRecordRefT::empty();
    }
    return getSet(m_currentSet - 1)->getTarget(slot).getCodingRef();
}

int TraStationObservationsC::computeMeans(TraStationResultT* result) const
{
    if (result == nullptr)
        return 0;
    // Each sum is divided by the values it holds: a face missing in one set
    // must not shrink the angle.
    TraMeanDirectionT angle;
    TraMeanDirectionT direction;
    TraMeanT backsightDistance;
    TraMeanT backsightHeight;
    TraMeanT foresightDistance;
    TraMeanT foresightHeight;
    // One read transaction, each target loaded once.
    FSReadTransactionC reading;
    // Sets after the current one are left out; the current one may be only partly measured.
    for (int i = 0; i <= m_currentSet && i < m_setCount; ++i)
    {
        const TraObservationSetC& set = *m_sets[i];
        const TraObsLoadedT bsOne(set.getTarget(TRA_SLOT_BS_I));
        const TraObsLoadedT bsTwo(set.getTarget(TRA_SLOT_BS_II));
        const TraObsLoadedT fsOne(set.getTarget(TRA_SLOT_FS_I));
        const TraObsLoadedT fsTwo(set.getTarget(TRA_SLOT_FS_II));
        // An angle needs both targets in the same face. With the backsight at 350 degrees and the
        // foresight at 20, the difference of -330 reduces to 30.
        if (fsOne.exists && bsOne.exists)
            angle.add(traObsReduced(fsOne.hz - bsOne.hz));
        if (fsTwo.exists && bsTwo.exists)
            angle.add(traObsReduced(fsTwo.hz - bsTwo.hz));
        if (fsOne.exists)
            direction.add(fsOne.hz);
        if (fsTwo.exists)
            direction.add(traObsReduced(fsTwo.hz - TRAOBS_PI));
        for (const TraObsLoadedT* target : {&bsOne, &bsTwo})
            if (target->hasDistance)
            {
                backsightDistance.add(target->horizontalDistance);
                backsightHeight.add(target->heightDifference);
            }
        for (const TraObsLoadedT* target : {&fsOne, &fsTwo})
            if (target->hasDistance)
            {
                foresightDistance.add(target->horizontalDistance);
                foresightHeight.add(target->heightDifference);
            }
    }
    // Without any pair the caller's angle stays as it was, and likewise the direction below. The
    // distances and heights are overwritten in any case, with INVALID_DOUBLE where none was
    // measured.
    if (angle.isSet())
        result->angle = angle.mean();
    if (direction.isSet())
        result->foresightDirection = direction.mean();
    result->backsightDistance = backsightDistance.mean();
    result->backsightHeightDiff = backsightHeight.mean();
    result->foresightDistance = foresightDistance.mean();
    result->foresightHeightDiff = foresightHeight.mean();
    return 1;
}
