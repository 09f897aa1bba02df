#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/programs/height/HipEdmSettingsT.h"

class AngleAdgC;
class CoordinateAdgC;
class DistanceAdgC;
class HiddenPointApplC;
class HipCoordPointC;
class PointNoAdgC;
class SoftkeysAdgC;
class StringAdgC;
class TitleStringAdgC;

// The measurement of one reflector of the rod: 3200 the first, 3201 the
// second. Measure and record takes the relation-23 values of a new
// distance, Record the relation-22 values of the one measured before. The
// reflector height is held at 0 and target offsets (status 168) off while
// the dialog shows; the program's EDM settings (system value 77) are in
// force from its first activation until it is deleted.
class HipMeasDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t FIRST_DIALOG = 3200;
    static constexpr std::int16_t SECOND_DIALOG = 3201;
    static constexpr std::int16_t EXTRA_TEXT = 3202;
    static constexpr std::int16_t POINT_ID = 3203;
    static constexpr std::int16_t SOFTKEY_BAR = 3221;
    static constexpr std::int16_t KEY_SETTINGS = 3222;
    static constexpr std::int16_t KEY_MEASURE_RECORD = 3223;
    static constexpr std::int16_t KEY_MEASURE = 3224;
    static constexpr std::int16_t KEY_RECORD = 3225;
    static constexpr std::int16_t KEY_BACK = 3226;
    static constexpr std::int16_t TITLE = 3227;
    static constexpr TEXT_ID TITLE_FUNCTION_MENU = 3228;
    static constexpr TEXT_ID TITLE_OFFSETS = 3229;

    // The distances by copy: relation 23, relation 22, the second copy.
    enum CopyT : int
    {
        MEASURED = 0,
        LIVE = 1,
        SECOND_COPY = 2,
    };

    HipMeasDlgC(std::int16_t dialogId, HiddenPointApplC& application);
    ~HipMeasDlgC() override;
    HipMeasDlgC(const HipMeasDlgC&) = delete;
    HipMeasDlgC& operator=(const HipMeasDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;

    bool isFirst() const { return getId() == FIRST_DIALOG; }
    const FixStringT& getPointId() const { return m_pointId; }
    void setPointId(const FixStringT& id) { m_pointId = id; }
    const FixStringT& getTitle() const { return m_title; }
    double getSlope(CopyT copy) const { return m_slope[copy]; }
    double getHorizontal(CopyT copy) const { return m_horizontal[copy]; }
    double getHeightDifference(CopyT copy) const { return m_heightDifference[copy]; }
    // Easting, northing, height of relation 23 (MEASURED) or 22 (LIVE).
    double getEasting(CopyT copy) const { return m_easting[copy == LIVE ? 1 : 0]; }
    double getNorthing(CopyT copy) const { return m_northing[copy == LIVE ? 1 : 0]; }
    double getHeight(CopyT copy) const { return m_height[copy == LIVE ? 1 : 0]; }
    double getHz() const { return m_hz; }
    double getV() const { return m_v; }

    // The relation-22 values while a distance is measured (status 160 = 1).
    void refreshLive();
    // The relation-23 values and the second copies of the distances.
    void refreshMeasured();

private:
    // Key 26 and softkey 3223; true when the reflector was taken.
    bool measureAndRecord();
    // Key 25 and softkey 3224: the reflector into the computation only.
    void measureOnly();
    // Softkey 3225; true when the reflector was taken.
    bool recordOnly();
    // The reflector taken and, for the second, its spacing checked; the
    // measurement recorded when it counts.
    bool takeReflector(const HipCoordPointC& point);
    void onKey(std::int32_t keyCode, CommandC*& command);
    void answer(std::int32_t value, CommandC*& command);

    HiddenPointApplC& m_app;
    UserCmdC m_command;
    FixStringT m_extra;
    FixStringT m_pointId;
    FixStringT m_title;
    double m_hz;
    double m_v;
    double m_slope[3];
    double m_horizontal[3];
    double m_heightDifference[3];
    double m_easting[2];
    double m_northing[2];
    double m_height[2];
    double m_savedReflectorHeight;
    short m_savedOffsetFlag;
    HipEdmSettingsT m_deviceEdm;
    std::uint8_t m_firstActivation;
    std::uint8_t m_reapplyEdm;
    StringAdgC* m_extraField;
    PointNoAdgC* m_pointField;
    TitleStringAdgC* m_titleField;
    AngleAdgC* m_hzField;
    AngleAdgC* m_vField;
    DistanceAdgC* m_distanceFields[9];
    CoordinateAdgC* m_coordinateFields[6];
    SoftkeysAdgC* m_softkeys;
};
