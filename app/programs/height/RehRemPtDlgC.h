/*
 * Declares the dialog that follows the telescope and shows the remote height for each aimed point.
 * The application supplies the base and the ids, the mode selects the formula, and the fields
 * display the double members. activate must run before computeRemoteHeight, because it starts the
 * hold and loads the base value.
 */
#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/programs/height/RehReflectorHoldC.h"

class AngleAdgC;
class CoordinateAdgC;
class DistanceAdgC;
class PointNoAdgC;
class RehApplC;
class SoftkeysAdgC;

// The remote points (5270): on every angle reading the height of the aimed
// point above the base and its easting and northing from it; recorded on
// request. Mode 0 after a reference on a reflector, 1 after a reflectorless
// one.
class RehRemPtDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 5270;
    static constexpr std::int16_t SOFTKEY_BAR = 5290;
    static constexpr std::int16_t KEY_NEW_BASE = 5291;
    static constexpr std::int16_t KEY_RECORD = 5292;

    RehRemPtDlgC(RehApplC& application, int mode);
    ~RehRemPtDlgC() override;
    RehRemPtDlgC(const RehRemPtDlgC&) = delete;
    RehRemPtDlgC& operator=(const RehRemPtDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;

    // Overwrites the displayed values from the current readings; without a valid distance all but
    // the angles and the horizontal distance become INVALID_DOUBLE.
    void computeRemoteHeight();
    // A failure rolls back the whole recording and keeps the dialog open.
    void recordRemotePoint();
    int getMode() const { return m_mode; }
    double getRemoteHeight() const { return m_remoteHeight; }
    double getV() const { return m_v; }
    double getHz() const { return m_hz; }
    double getSlope() const { return m_slope; }
    const FixStringT& getRemoteId() const { return m_remoteId; }

private:
    bool storeRemoteHeightResult();

    RehApplC& m_app;
    // 0 or 1 and nothing else, ensured by the constructor.
    int m_mode;
    UserCmdC m_command;
    // Also keeps the operator's reflector height, which the mode 0 formula needs.
    RehReflectorHoldC m_hold;
    FixStringT m_referenceId;
    FixStringT m_remoteId;
    // Loaded in mode 0 only, its neighbour below in mode 1 only.
    double m_baseOffset;
    double m_baseHeightDifference;
    double m_remoteHeight;
    // Set at activation and not changed by angle readings.
    double m_horizontal;
    double m_slope;
    double m_hz;
    double m_v;
    double m_easting;
    double m_northing;
    double m_height;
    // Easting and northing of the aimed point relative to the base, stored with the result.
    double m_eastingDifference;
    double m_northingDifference;
    PointNoAdgC* m_referenceField;
    PointNoAdgC* m_remoteField;
    DistanceAdgC* m_remoteHeightField;
    DistanceAdgC* m_horizontalField;
    DistanceAdgC* m_slopeField;
    AngleAdgC* m_hzField;
    AngleAdgC* m_vField;
    CoordinateAdgC* m_eastingField;
    CoordinateAdgC* m_northingField;
    DistanceAdgC* m_heightField;
    DistanceAdgC* m_eastingDifferenceField;
    DistanceAdgC* m_northingDifferenceField;
    SoftkeysAdgC* m_softkeys;
};
