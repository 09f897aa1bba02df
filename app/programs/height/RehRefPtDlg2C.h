/*
 * Declares the dialog for a reference point measured without a reflector. It owns its fields and
 * softkeys through raw pointers, which is why copying is deleted. The fields show the double and
 * id members, and these are filled by refresh and activate.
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

// The reflectorless reference (5220), measured with the reflector height
// held at 0; its height difference is the base offset of mode 1.
class RehRefPtDlg2C : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 5220;
    static constexpr std::int16_t SOFTKEY_BAR = 5230;
    static constexpr std::int16_t KEY_BACK = 5231;
    static constexpr std::int16_t KEY_EDM = 5232;
    static constexpr std::int16_t KEY_MEASURE = 5233;
    static constexpr std::int16_t KEY_MEASURE_RECORD = 5234;
    static constexpr std::int16_t KEY_RECORD = 5235;

    explicit RehRefPtDlg2C(RehApplC& application);
    ~RehRefPtDlg2C() override;
    RehRefPtDlg2C(const RehRefPtDlg2C&) = delete;
    RehRefPtDlg2C& operator=(const RehRefPtDlg2C&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;

    const FixStringT& getReferenceId() const { return m_referenceId; }

private:
    void refresh(bool distances);
    // With measure true a distance is taken first, otherwise a valid one must exist; false means
    // nothing was recorded.
    bool recordReference(bool measure);

    RehApplC& m_app;
    UserCmdC m_command;
    // Held from activate to deactivate, so values read in between belong to a reflector height of
    // 0.
    RehReflectorHoldC m_hold;
    // True at construction and after each deactivation; activate consumes it.
    bool m_clearDistance;
    FixStringT m_referenceId;
    // The copy of m_referenceId used for recording, handed to the application as the remote id.
    FixStringT m_recordingId;
    double m_horizontal;
    double m_slope;
    double m_hz;
    double m_v;
    // Easting, northing, height.
    double m_coordinates[3];
    PointNoAdgC* m_referenceField;
    DistanceAdgC* m_horizontalField;
    DistanceAdgC* m_slopeField;
    AngleAdgC* m_hzField;
    AngleAdgC* m_vField;
    CoordinateAdgC* m_eastingField;
    CoordinateAdgC* m_northingField;
    CoordinateAdgC* m_heightField;
    SoftkeysAdgC* m_softkeys;
};
