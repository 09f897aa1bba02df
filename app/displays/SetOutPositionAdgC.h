#pragma once
#include <cstdint>

#include "app/displays/GraphicAdgC.h"
#include "app/framework/FixStringT.h"

// The set-out position's field (kind 48): pointers to the layout dialog's
// line, offset and height differences (metres) and its angle (radians),
// not owned; a null pointer reads as no value. Texts are 8-bit
// (Windows-1252: degree sign 176, the middle dot of feet and inches 183).
class SetOutPositionAdgC : public GraphicAdgC
{
public:
    static constexpr std::int32_t KIND = 48;

    SetOutPositionAdgC(std::int16_t id, const double* line, const double* offset, const double* height,
                       const double* angle);
    ~SetOutPositionAdgC() override;

    // A distance or an angle in system units as text in the display unit,
    // with the unit's suffix.
    FixStringT formatDistanceText(double value) const;
    FixStringT formatAngleText(double value) const;
    // While hidden the widget draws nothing; showing again redraws at once.
    void setHidden(bool hidden);
    bool isHidden() const { return m_hidden; }

    double getLineValue() const;
    double getOffsetValue() const;
    double getHeightValue() const;
    double getAngleValue() const;
    static const char* getDistanceSuffix(std::int32_t unit);
    static const char* getAngleSuffix(std::int32_t unit);

private:
    const double* m_line;
    const double* m_offset;
    const double* m_height;
    const double* m_angle;
    bool m_hidden;
};
