#pragma once
// Stand-ins for the reference line and arc dialogs: one class that holds
// what the program reads of a point dialog, the line definition and the
// stake-out definition, over a test layout of its step (9960 + step) whose softkey bar
// carries the ids the program answers. The table puts one on each step.
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/programs/reference/RLiBasPtDlgIC.h"
#include "app/programs/reference/RLiRefDefDlgIC.h"
#include "app/programs/reference/RLiStoDefDlgIC.h"
#include "app/programs/reference/RefLineDialogTableT.h"
#include "app/services/PointLookupC.h"
#include "platform/CoreTypes.h"

namespace reflinetest
{
class RefLineDlgD : public UserDialogAdgC, public RLiBasPtDlgIC, public RLiRefDefDlgIC, public RLiStoDefDlgIC
{
public:
    RefLineDlgD(std::int32_t step, std::int16_t layout, std::int16_t bar, std::initializer_list<std::int16_t> keys)
        : UserDialogAdgC(layout), m_step(step), m_command(CMD_KIND_USER, 0)
    {
        if (bar != 0)
        {
            m_softkeys = new SoftkeysAdgC(bar);
            for (std::int16_t key : keys)
                m_softkeys->addSoftkey(key, &m_command);
        }
        ++s_live;
    }
    ~RefLineDlgD() override
    {
        hide();
        delete m_softkeys;
        --s_live;
    }

    std::int32_t step() const { return m_step; }

    bool isSearchStarted() const override { return searchStarted; }
    void clearSearchStarted() override { searchStarted = false; }
    PointLookupC& lookup() override { return m_lookup; }
    bool isRecorded() const override { return recorded; }
    void clearRecorded() override { recorded = false; }
    const FixStringT& recordedPointId() const override { return id; }
    double recordedEasting() const override { return e; }
    double recordedNorthing() const override { return n; }
    double recordedHeight() const override { return h; }
    double getRotation() const override { return rotation; }
    double getAlongShift() const override { return alongShift; }
    double getOffsetShift() const override { return offsetShift; }
    double getHeightShift() const override { return heightShift; }
    FixStringT& pointId() override { return id; }
    double getAlong() const override { return along; }
    double getOffset() const override { return offset; }
    double getHeightDiff() const override { return heightDiff; }

    // A point measured and recorded here under the id.
    void record(const char* pointId, double easting, double northing, double height)
    {
        id.assignNarrow(pointId);
        e = easting;
        n = northing;
        h = height;
        recorded = true;
    }

    bool searchStarted = false;
    bool recorded = false;
    FixStringT id;
    double e = INVALID_DOUBLE, n = INVALID_DOUBLE, h = INVALID_DOUBLE;
    double rotation = 0.0, alongShift = 0.0, offsetShift = 0.0, heightShift = 0.0;
    double along = INVALID_DOUBLE, offset = INVALID_DOUBLE, heightDiff = INVALID_DOUBLE;

    static inline int s_live = 0;
    // Steps whose creator answers nothing (a dialog that cannot be made).
    static inline std::vector<std::int32_t> s_failing;

private:
    std::int32_t m_step;
    UserCmdC m_command;
    SoftkeysAdgC* m_softkeys = nullptr;
    PointLookupC m_lookup;
};

template <std::int32_t STEP>
DialogAdgC* makeRefLineDouble(RefLineApplC&, RLIDataC&)
{
    for (std::int32_t failing : RefLineDlgD::s_failing)
        if (failing == STEP)
            return nullptr;
    // One layout a step, as the program's dialogs have ids of their own.
    constexpr std::int16_t layout = static_cast<std::int16_t>(9960 + STEP);
    switch (STEP)
    {
    case 5:
        return new RefLineDlgD(STEP, layout, 5620, {5621, 5622, 5623, 5624, 5625, 5626});
    case 6:
        return new RefLineDlgD(STEP, layout, 5650, {5655});
    case 7:
        return new RefLineDlgD(STEP, layout, 5680, {5681, 5682});
    case 8:
        return new RefLineDlgD(STEP, layout, 5710, {5712, 5713, 5715, 5716});
    case 20:
    case 24:
        return new RefLineDlgD(STEP, layout, 11989, {11991, 11992, 11994, 11995});
    case 26:
        return new RefLineDlgD(STEP, layout, 13004, {13005, 13006});
    case 28:
        return new RefLineDlgD(STEP, layout, 13033, {13034, 13035});
    default:
        return new RefLineDlgD(STEP, layout, 0, {});
    }
}

// Every step 3 to 29 stood in for; the steps listed left empty.
template <std::int32_t... STEPS>
RefLineDialogTableT makeRefLineTable(std::integer_sequence<std::int32_t, STEPS...>,
                                     std::initializer_list<std::int32_t> empty)
{
    RefLineDialogTableT table;
    ((table.creators[STEPS + 3] = &makeRefLineDouble<STEPS + 3>), ...);
    for (std::int32_t step : empty)
        table.creators[step] = nullptr;
    return table;
}

inline RefLineDialogTableT refLineDoubles(std::initializer_list<std::int32_t> empty = {})
{
    return makeRefLineTable(std::make_integer_sequence<std::int32_t, 27>(), empty);
}
} // namespace reflinetest
