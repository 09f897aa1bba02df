#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/services/GmpPoint3DC.h"

// A point of the traverse: the station the instrument stands on, a backsight
// or foresight, a check point, the start and end points and their
// references. Beside the kernel's 3-D point it carries the instrument or
// reflector height above the mark, a code and the item type of the stored
// record a point search took it from (0 when entered, measured or computed).
// A value: copied freely. Validity is the plan point's (name and both plan
// coordinates); height, mark height and code play no part.
class TraPointC : public GmpPoint3DC
{
public:
    TraPointC() = default;
    TraPointC(const FixStringT& name, double x, double y, double height, double markHeight, const FixStringT& code,
              std::uint8_t sourceItemType);
    TraPointC(const TraPointC& other) = default;
    TraPointC& operator=(const TraPointC& other) = default;
    ~TraPointC() override = default;

    bool isValid() const override { return GmpPoint3DC::isValid(); }

    double getMarkHeight() const { return m_markHeight; }
    void setMarkHeight(double height) { m_markHeight = height; }
    FixStringT getCode() const { return m_code; }
    void setCode(const FixStringT& code) { m_code.assign(code); }
    std::uint8_t getSourceItemType() const { return m_sourceItemType; }
    void setSourceItemType(std::uint8_t type) { m_sourceItemType = type; }

    // Fills the point from the instrument's current station (texts 912 and
    // 71, values 84 to 86 and the instrument height 88); what cannot be read
    // stays without value (empty texts).
    void readInstrumentStation();
    // Makes the point the instrument's station and records a station (code
    // 89). A failed step is traced on the remote channel and the rest is
    // still done; answers 1.
    int writeInstrumentStation() const;
    // Stores the point as a fixed point of the current job unless that job
    // holds the same point already (same id exactly, plan within 0.001 m,
    // heights within 0.001 m or both unset). 1 when it is there now, 0 when
    // its store failed (the memory box shown).
    int storeAsFixedPoint() const;
    // The rule of the above: a stored point of this id with these values is
    // this point.
    bool isSameStoredPoint(double easting, double northing, double height) const;
    // Stores a traverse target point record (roles 0 to 4; any other as 5).
    // The insertion's result; 0 without a current job name.
    int storeTargetPoint(std::int16_t role) const;

private:
    double m_markHeight = INVALID_DOUBLE;
    FixStringT m_code;
    std::uint8_t m_sourceItemType = 0;
};

// The roles of a stored traverse target point.
enum TraPointRoleT : std::int16_t
{
    TRA_ROLE_START_POINT = 0,
    TRA_ROLE_START_REFERENCE = 1,
    TRA_ROLE_END_POINT = 2,
    TRA_ROLE_END_REFERENCE = 3,
    TRA_ROLE_CHECK_POINT = 4,
    TRA_ROLE_OTHER = 5,
};

// Coordinates of any kernel point through its virtual accessors.
double getPointX(const GmpPointC& point);
double getPointY(const GmpPointC& point);
void setPointXFrom(GmpPointC& point, const double& x);
void setPointYFrom(GmpPointC& point, const double& y);

// The id becomes the next id the current job does not use (running id,
// text 11); answers 1.
int traSetNextFreePointId(FixStringT& id);
// With check the double-point check runs on the id (it may change it and
// writes the accepted id to text 11; interactive carries the caller's
// context); without it the id is only written to text 11. Answers 1.
int traUsePointId(FixStringT& id, bool check, bool interactive);
// The reflector height (value 87); INVALID_DOUBLE and false when unreadable.
bool traReadReflectorHeight(double& height);
bool traWriteReflectorHeight(double height);
