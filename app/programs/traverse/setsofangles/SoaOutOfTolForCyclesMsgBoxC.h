#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "app/adgets/NumericAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/services/TableMsgBoxC.h"

class SoaApplC;

// The targets and cycles that failed one check between cycles (31668): the
// kind (0 Hz, 1 V, 2 slope distance) in words, the target of the pair shown
// in the list and its cycle beside it. Left and right step through the
// pairs, in cycle order and within a cycle in target order, wrapping at both
// ends; ESC does not close it, its button does. It keeps every failing pair
// (a failure of target 1 flags every target of its cycle).
class SoaOutOfTolForCyclesMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 31668;
    static constexpr std::int16_t TARGET_LIST = 31669;
    static constexpr std::int16_t CYCLE_FIELD = 31670;
    static constexpr TEXT_ID FIRST_KIND_TEXT = 31711;

    SoaOutOfTolForCyclesMsgBoxC(SoaApplC* application, std::int16_t kind);
    ~SoaOutOfTolForCyclesMsgBoxC() override;
    SoaOutOfTolForCyclesMsgBoxC(const SoaOutOfTolForCyclesMsgBoxC&) = delete;
    SoaOutOfTolForCyclesMsgBoxC& operator=(const SoaOutOfTolForCyclesMsgBoxC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;

    // (target, cycle) pairs in the order they are stepped through.
    const std::vector<std::pair<int, int>>& getPairs() const { return m_pairs; }
    int getShownTarget() const;
    int getShownCycle() const;
    void step(int direction);
    SoaApplC* getApplication() const { return m_application; }
    std::int16_t getCheckKind() const { return m_kind; }

private:
    void showPair();

    SoaApplC* m_application;
    std::int16_t m_kind;
    std::vector<std::pair<int, int>> m_pairs;
    std::size_t m_shown;
    FixStringT m_targetText;
    double m_cycle;
    SelectionListAdgC m_targetList;
    NumericAdgC m_cycleField;
};
