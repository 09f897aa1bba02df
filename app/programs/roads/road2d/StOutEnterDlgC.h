#pragma once
#include "app/programs/roads/road2d/Road2DEntryDlgC.h"

class CoordinateAdgC;
class DistanceAdgC;
class SoftkeysAdgC;

// Road 2D, dialog 16250: the stake-out entries (first chainage, left and
// right offset, interval, design height); the stake-out of the chainages or,
// for a curve, of its centre follows.
class StOutEnterDlgC : public Road2DEntryDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 16250;
    static constexpr std::int16_t FIRST_CHAINAGE = 16251;
    static constexpr std::int16_t LEFT_OFFSET = 16252;
    static constexpr std::int16_t RIGHT_OFFSET = 16253;
    static constexpr std::int16_t INTERVAL = 16254;
    static constexpr std::int16_t HEIGHT = 16255;
    static constexpr std::int16_t SOFTKEY_BAR = 16256;
    static constexpr std::int16_t BACK_SOFTKEY = 16257;
    static constexpr std::int16_t CLEAR_SOFTKEY = 16258;
    static constexpr std::int16_t STAKE_SOFTKEY = 16259;
    static constexpr std::int16_t CENTRE_SOFTKEY = 16260;
    // More intervals than this from the first chainage ask first.
    static constexpr double MAX_INTERVALS = 10000.0;

    explicit StOutEnterDlgC(RoadApplC* application);
    ~StOutEnterDlgC() override;

    bool isUsable() const override;
    void activate() override;

protected:
    DialogAdgC* createPrevious() override;
    void onCommand(EventHandlerC* from, CommandC*& command) override;

private:
    // The first chainage outside the element: the box; answer 1 clears it.
    void askFirstChainage();
    void startStakeout(CommandC*& command);

    CoordinateAdgC* m_firstChainage;
    DistanceAdgC* m_leftOffset;
    DistanceAdgC* m_rightOffset;
    DistanceAdgC* m_interval;
    DistanceAdgC* m_height;
    SoftkeysAdgC* m_softkeys;
};
