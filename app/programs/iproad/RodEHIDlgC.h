#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/programs/iproad/RodDataDlgC.h"
#include "app/storage/FSPrincipalPtIteratorC.h"

class AngleAdgC;
class CoordinateAdgC;
class DistanceAdgC;
class FSPrincipalPTC;
class RodApplC;
class SoftkeysAdgC;
class StringAdgC;

// The road designed by its intersection points (31251): each saved IP
// becomes principal points of the job (the first the road's start, one of
// deflection 0 its end, any other a curve with two symmetric clothoids:
// TS, SC, CS, ST). What lies at or beyond a new point is removed first; the
// removal and the writes of one IP are one transaction, so a failed write
// leaves the road as it was.
class RodEHIDlgC : public RodDataDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 31251;
    static constexpr std::int16_t IP_NUMBER = 31252;
    static constexpr std::int16_t CHAINAGE = 31253;
    static constexpr std::int16_t FIRST = 31254;
    static constexpr std::int16_t SECOND = 31255;
    static constexpr std::int16_t DEFLECTION = 31256;
    static constexpr std::int16_t RADIUS = 31257;
    static constexpr std::int16_t SPIRAL = 31258;
    static constexpr std::int16_t SOFTKEY_BAR = 31259;
    static constexpr std::int16_t SAVE_SOFTKEY = 31260;
    static constexpr std::int16_t CHECK_SOFTKEY = 31261;
    static constexpr std::int16_t MENU_SOFTKEY = 31262;
    static constexpr std::int32_t VALUE_EDIT_MENU = 16;
    static constexpr double STRAIGHT_RADIUS = 99999999.999;

    // The principal points of one curve: tangent lengths (IP to TS, IP to
    // ST) and the four points, northing first.
    struct CurveT
    {
        double t1;
        double t2;
        double ts[2];
        double sc[2];
        double cs[2];
        double st[2];
    };

    explicit RodEHIDlgC(RodApplC* application);
    ~RodEHIDlgC() override;
    RodEHIDlgC(const RodEHIDlgC&) = delete;
    RodEHIDlgC& operator=(const RodEHIDlgC&) = delete;

    bool isInputValid() const;
    // The principal point of the largest chainage; false when the job holds
    // none.
    bool findLastPrincipalPoint(FSPrincipalPTC& out);
    // Removes the points at or beyond the point's chainage, then writes it.
    bool storePrincipalPoint(const FSPrincipalPTC& point);
    void resetInput();
    // True when the IP was stored (the success box shown, the input reset).
    bool saveIntersectionPoint();
    void showAlignmentCheck();

    // The curve at the IP (northing, easting) coming from `last`, turning
    // by the deflection with the radius (its sign the turn) and spirals.
    static CurveT computeCurve(double lastNorthing, double lastEasting, double ipNorthing, double ipEasting,
                               double deflection, double radius, double spiral);

    FixStringT m_ipNumberText;
    double m_chainage;
    double m_first;
    double m_second;
    double m_deflection;
    double m_radius;
    double m_spiral;

protected:
    void onCommand(CommandC*& command) override;
    bool areAdgetsUsable() const override;

private:
    // Writes one point of the IP: false (the memory-full box shown) when
    // the write failed.
    bool writePoint(double chainage, std::int32_t kind, double radius, double northing, double easting,
                    std::int16_t number);

    RodApplC* m_application;
    FixStringT m_jobName;
    UserDlgCmdC m_command;
    FSPrincipalPtIteratorC m_points;
    StringAdgC* m_numberField;
    CoordinateAdgC* m_chainageField;
    CoordinateAdgC* m_firstField;
    CoordinateAdgC* m_secondField;
    AngleAdgC* m_deflectionField;
    CoordinateAdgC* m_radiusField;
    DistanceAdgC* m_spiralField;
    SoftkeysAdgC* m_softkeys;
};
