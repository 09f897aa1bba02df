#pragma once
#include <cstdint>

#include "app/programs/traverse/traverse/TraTargetMeasC.h"

// The targets of a set: backsight face I and II, foresight face I and II.
enum TraTargetSlotT : std::int32_t
{
    TRA_SLOT_NONE = -1,
    TRA_SLOT_BS_I = 0,
    TRA_SLOT_BS_II = 1,
    TRA_SLOT_FS_I = 2,
    TRA_SLOT_FS_II = 3,
};

// The measuring orders of a set.
enum TraSetOrderT : std::int32_t
{
    TRA_ORDER_BFFB = 0,
    TRA_ORDER_BBFF = 1,
    TRA_ORDER_BF = 2,
};

// One set of a station: its four target measurements and the slot measured
// next (once complete, the slot measured last). A new set starts at slot 0
// with backsight, else at slot 2.
class TraObservationSetC
{
public:
    static constexpr int SLOTS = 4;

    TraObservationSetC(std::int32_t order, bool withBacksight);

    // Moves to the next slot of the order, or marks the set complete.
    int advance();
    // Moves to the previous slot of the order; clears the complete mark.
    int stepBack();
    // Takes the newest job measurement into the current slot (deleting the
    // one measured there before, where dropCurrent has not) and advances;
    // 0 without a measurement.
    int record();
    // The current slot's measurement deleted inside the open transaction of
    // the action that records the target again, so the new one and the old
    // one's delete go together; held again when that transaction rolls
    // back. True with none held; false when the delete failed or could not
    // read it (nothing changed).
    bool dropCurrent();
    // Deletes the four measurements and starts the set again.
    // Every slot's measurement deleted; false when a delete failed.
    bool reset();
    // The slot's measurement deleted (with its coding) and the set no
    // longer complete; false when the delete failed (then nothing changed).
    bool discardSlot(std::int32_t slot);
    // The larger face difference of backsight and foresight in [0, 2 pi)
    // terms; INVALID_DOUBLE for face I only or no pair measured.
    double maxFaceDifference() const;

    std::int32_t startSlot() const { return m_withBacksight ? TRA_SLOT_BS_I : TRA_SLOT_FS_I; }
    std::int32_t getCurrentSlot() const { return m_currentSlot; }
    void setCurrentSlot(std::int32_t slot) { m_currentSlot = slot; }
    bool hasCurrentSlot() const { return m_currentSlot != TRA_SLOT_NONE; }
    bool isComplete() const { return m_complete; }
    void setComplete(bool complete) { m_complete = complete; }
    bool getWithBacksight() const { return m_withBacksight; }
    bool getWithForesight() const { return m_withForesight; }
    void setWithForesight(bool with) { m_withForesight = with; }
    std::int32_t getOrder() const { return m_order; }
    // A copy of the slot's reference (none outside 0 to 3).
    TraTargetMeasC getTarget(std::int32_t slot) const;
    TraTargetMeasC getCurrentTarget() const { return getTarget(m_currentSlot); }

private:
    TraTargetMeasC m_targets[SLOTS];
    std::int32_t m_currentSlot;
    std::int32_t m_order;
    bool m_complete = false;
    bool m_withBacksight;
    bool m_withForesight = true;
};
