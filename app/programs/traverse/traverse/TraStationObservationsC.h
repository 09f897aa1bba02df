#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "app/programs/traverse/traverse/TraObservationSetC.h"
#include "app/programs/traverse/traverse/TraStationResultT.h"

// The observations of one station: up to ten sets measured in the order of
// the configuration, each checked against the set tolerance when complete,
// and reduced to the station's means. The stored measurements stay in the
// job when the object goes.
class TraStationObservationsC
{
public:
    static constexpr int MAX_SETS = 10;

    TraStationObservationsC(std::int32_t order, std::int16_t setCount, double setTolerance, bool checkSets,
                            bool withBacksight);

    // After the operator measured a target: 0 when the last set has just
    // been completed and accepted (the station is measured), else 1.
    int record();
    // The operator's back: the last measured target is measured again.
    // False when its delete failed (then nothing changed).
    bool undoLast();
    // The current slot's measurement deleted to be measured again; false
    // when the delete failed.
    bool remeasureCurrent();
    // Every set's measurements deleted in one transaction (inside a
    // caller's, the caller's commit decides); false when a delete or the
    // commit failed (then none is deleted and the sets are as they were).
    bool resetAll();
    // What the sets hold, for an action whose transaction spans more than
    // these deletes: put back when it rolls back, so the sets still hold
    // what the job holds.
    struct SavedT
    {
        std::vector<TraObservationSetC> sets;
        std::int16_t currentSet = 0;
        bool withForesight = true;
    };
    SavedT save() const;
    void restore(const SavedT& saved);
    void setWithForesight(bool with);
    // 1 when the current set is accepted; otherwise the box has been
    // answered and the repeat prepared. A repeat whose delete fails shows
    // the memory box and the question again.
    int checkSetTolerance();
    // The means over the sets measured so far; 0 without a record.
    int computeMeans(TraStationResultT* result) const;
    // The coding of the earlier measurement of the target about to be
    // measured; none (key -1) where there is none.
    FSRecordRefT getCodingRefOfTwin() const;

    int nextSet();
    int previousSet();
    bool canStepBack() const;
    bool isCurrentSetValid() const;
    bool isComplete() const;
    bool isFirstForesightMissing() const;
    bool hasFirstForesight() const;

    TraObservationSetC* getCurrentSetObject() const;
    TraObservationSetC* getSet(int index) const;
    std::int16_t getCurrentSetNumber() const { return static_cast<std::int16_t>(m_currentSet + 1); }
    std::int16_t getSetCount() const { return m_setCount; }
    bool getWithBacksight() const { return m_withBacksight; }
    bool getWithForesight() const { return m_withForesight; }

private:
    std::unique_ptr<TraObservationSetC> m_sets[MAX_SETS];
    std::int16_t m_currentSet = 0;
    std::int16_t m_setCount;
    double m_setTolerance;
    bool m_checkSets;
    bool m_withBacksight;
    bool m_withForesight = true;
    std::int32_t m_order;
};
