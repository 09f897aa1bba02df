#pragma once
#include "app/programs/roads/road2d/Road2DEntryDlgC.h"

class CoordinateAdgC;
class PointNoAdgC;
class SoftkeysAdgC;

// Road 2D, dialog 16170: the element's start and end point ids, its length
// and the start chainage; a new element of the same kind, the located
// points or the stake-out follow.
class ChainageEnterDlgC : public Road2DEntryDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 16170;
    static constexpr std::int16_t START_ID = 16171;
    static constexpr std::int16_t END_ID = 16172;
    static constexpr std::int16_t LENGTH = 16173;
    static constexpr std::int16_t START_CHAINAGE = 16174;
    static constexpr std::int16_t SOFTKEY_BAR = 16175;
    static constexpr std::int16_t NEW_ELEMENT_SOFTKEY = 16176;
    static constexpr std::int16_t LOCATE_SOFTKEY = 16177;
    static constexpr std::int16_t STAKE_SOFTKEY = 16178;

    explicit ChainageEnterDlgC(RoadApplC* application);
    ~ChainageEnterDlgC() override;

    bool isUsable() const override;

protected:
    DialogAdgC* createPrevious() override;
    void onCommand(EventHandlerC* from, CommandC*& command) override;

private:
    // The chainage entry when both ids and the start chainage are there;
    // false when the job refused it (its box shown).
    bool storeEntry();

    PointNoAdgC* m_startId;
    PointNoAdgC* m_endId;
    CoordinateAdgC* m_length;
    CoordinateAdgC* m_startChainage;
    SoftkeysAdgC* m_softkeys;
};
