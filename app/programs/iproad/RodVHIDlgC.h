#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/programs/iproad/RodDataDlgC.h"
#include "app/programs/iproad/RodRoadPointsC.h"
#include "app/storage/FSPrincipalPTC.h"
#include "app/storage/FSPrincipalPtIteratorC.h"

class AngleAdgC;
class CoordinateAdgC;
class DistanceAdgC;
class RodApplC;
class SelectionListAdgC;
class SoftkeysAdgC;
class StringAdgC;

// The road as intersection points (31239), one at a time: rebuilt from
// the principal points by the IP number each carries (the first IP the
// road's start, the last its end point or a curve, those between from
// the tangents of the road at their first points). Left and right step
// through them, wrapping; the road can be deleted from the shown IP on.
class RodVHIDlgC : public RodDataDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 31239;
    static constexpr std::int16_t COUNTER = 31240;
    static constexpr std::int16_t CHAINAGE_LIST = 31241;
    static constexpr std::int16_t FIRST = 31242;
    static constexpr std::int16_t SECOND = 31243;
    static constexpr std::int16_t DEFLECTION = 31244;
    static constexpr std::int16_t RADIUS = 31245;
    static constexpr std::int16_t SPIRAL = 31246;
    static constexpr std::int16_t SOFTKEY_BAR = 31247;
    static constexpr std::int16_t ENTRY_SOFTKEY = 31248;
    static constexpr std::int16_t CHECK_SOFTKEY = 31249;
    static constexpr std::int16_t DELETE_SOFTKEY = 31250;
    static constexpr std::int32_t VALUE_ENTRY = 1;
    static constexpr std::size_t COUNTER_LIMIT = 5;

    explicit RodVHIDlgC(RodApplC* application);
    ~RodVHIDlgC() override;
    RodVHIDlgC(const RodVHIDlgC&) = delete;
    RodVHIDlgC& operator=(const RodVHIDlgC&) = delete;

    // k -1: first the point of the smallest chainage, next that of the
    // largest; k 1 or more: first the IP's first point, next the first of
    // IP k + 1, spiral and radius from the IP's curve start (unset without
    // one).
    void collectIpPoints(int k, FSPrincipalPTC& first, FSPrincipalPTC& next, double& spiral, double& radius);
    void initRange();
    void showCurrentIp();
    // False (the road as it was) when a point could not be deleted.
    bool deleteFromCurrentIp();
    // Left (-1) or right (+1), wrapping.
    void step(int direction);

    std::int32_t getIpCount() const { return m_ipCount; }
    std::int32_t getCurrentIp() const { return m_current; }

    FixStringT m_counterText;
    FixStringT m_chainageText;
    double m_first;
    double m_second;
    double m_deflection;
    double m_radius;
    double m_spiral;

protected:
    void onKey(EventC* event, CommandC*& command) override;
    void onCommand(CommandC*& command) override;
    bool areAdgetsUsable() const override;

private:
    void clearShown();

    RodApplC* m_application;
    std::int32_t m_ipCount;
    std::int32_t m_current;
    FixStringT m_jobName;
    UserDlgCmdC m_command;
    // The walk of a deletion, which takes every point.
    FSPrincipalPtIteratorC m_points;
    // The road's points the view rebuilds its IPs from, without a program.
    RodRoadPointsC m_road;
    StringAdgC* m_counterField;
    SelectionListAdgC* m_list;
    CoordinateAdgC* m_firstField;
    CoordinateAdgC* m_secondField;
    AngleAdgC* m_deflectionField;
    CoordinateAdgC* m_radiusField;
    DistanceAdgC* m_spiralField;
    SoftkeysAdgC* m_softkeys;
};
