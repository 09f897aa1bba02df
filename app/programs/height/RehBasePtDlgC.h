/*
 * Declares a dialog whose fields show its own double members, which refresh() fills from the
 * system values. RehApplC supplies the reference id and base offset on activation and receives the
 * base when it is accepted. Until then the new base lives only in this dialog, so leaving by the
 * back key changes nothing in the application.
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

// The base point by its angles below a reflectorless reference (5240):
// the values follow the telescope; accepting the base rewrites the
// reference measurement with its height above the base.
class RehBasePtDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 5240;
    static constexpr std::int16_t SOFTKEY_BAR = 5260;
    static constexpr std::int16_t KEY_BACK = 5261;
    static constexpr std::int16_t KEY_ACCEPT = 5262;
    static constexpr std::int16_t BUSY_ADGET = 21;

    explicit RehBasePtDlgC(RehApplC& application);
    ~RehBasePtDlgC() override;
    RehBasePtDlgC(const RehBasePtDlgC&) = delete;
    RehBasePtDlgC& operator=(const RehBasePtDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;

    double getTargetHeight() const { return m_targetHeight; }

private:
    void refresh();
    void acceptBase();

    // Held by reference, so the application must outlive the dialog.
    RehApplC& m_app;
    UserCmdC m_command;
    // Held in activate() and released in deactivate(); the two calls have to stay paired.
    RehReflectorHoldC m_hold;
    FixStringT m_referenceId;
    double m_baseOffset;
    // Keeps its last value when refresh() finds no valid distance; activate() resets it.
    double m_baseHeightDifference;
    double m_horizontal;
    double m_targetHeight;
    double m_slope;
    double m_hz;
    double m_v;
    // Easting, northing and height, in this order, matching the system values 81 to 83.
    double m_coordinates[3];
    PointNoAdgC* m_referenceField;
    DistanceAdgC* m_horizontalField;
    DistanceAdgC* m_targetHeightField;
    DistanceAdgC* m_slopeField;
    AngleAdgC* m_hzField;
    AngleAdgC* m_vField;
    CoordinateAdgC* m_eastingField;
    CoordinateAdgC* m_northingField;
    CoordinateAdgC* m_heightField;
    SoftkeysAdgC* m_softkeys;
};
