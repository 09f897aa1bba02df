/*
 * Declares a measuring dialog that works as a set of fields bound to values. Some values are
 * members here, the point id and the measured results come from the base class. User input returns
 * through one shared command to filterCommand(), while keys arrive in onKey(). Both lead to the
 * recording overrides, which end in closeWhenMeasured().
 */
#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/programs/roads/road3d/CommonBaseDlg.h"

class AngleAdgC;
class CoordinateAdgC;
class DistanceAdgC;
class PointNoAdgC;
class SoftkeysAdgC;
class StringAdgC;

// Measures one point for the alignment editor (12630), opened over it: the
// live angles and, after a distance, the target. A point recorded with a
// distance is left in the program's measured point and closes the dialog;
// escape closes it with nothing handed back.
class Road3DMeaDlgC : public CommonBaseDlg
{
public:
    static constexpr std::int16_t DIALOG_ID = 12630;
    static constexpr std::int16_t POINT_FIELD = 12631;
    static constexpr std::int16_t REFLECTOR_FIELD = 12632;
    static constexpr std::int16_t SOFTKEYS = 12645;
    static constexpr std::int16_t KEY_ALL = 12646;
    static constexpr std::int16_t KEY_DISTANCE = 12647;
    static constexpr std::int16_t KEY_RECORD = 12648;
    static constexpr std::int16_t KEY_EDM = 12649;

    Road3DMeaDlgC();
    ~Road3DMeaDlgC() override;
    // The class owns its fields through raw pointers, so a copy would delete them twice.
    Road3DMeaDlgC(const Road3DMeaDlgC&) = delete;
    Road3DMeaDlgC& operator=(const Road3DMeaDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    // Overridden to do nothing, so the base version does not run on deactivation.
    void deactivate() override {}
    void recordPoint(CommandC*& command) override;
    void measureAndRecord(CommandC*& command) override;
    void openEdmSettings(CommandC*& command) override;
    void onMeasurementEvent(EventC* event, CommandC*& command) override;
    void onKey(EventC* event, CommandC*& command) override;

    double getReflectorHeight() const { return m_reflectorHeight; }
    const PointNoAdgC& getPointField() const { return *m_pointField; }

private:
    void closeWhenMeasured(CommandC*& command);

    // Bound to m_reflectorField by address; INVALID_DOUBLE stands for no height.
    double m_reflectorHeight;
    FixStringT m_text1;
    FixStringT m_text2;
    FixStringT m_text3;
    // Created in the constructor and deleted in the destructor body, before the members they are
    // bound to are destroyed.
    PointNoAdgC* m_pointField;
    DistanceAdgC* m_reflectorField;
    AngleAdgC* m_hzField;
    AngleAdgC* m_vField;
    DistanceAdgC* m_distanceField;
    DistanceAdgC* m_distanceField2;
    DistanceAdgC* m_heightField;
    CoordinateAdgC* m_eastingField;
    CoordinateAdgC* m_northingField;
    CoordinateAdgC* m_eastingField2;
    CoordinateAdgC* m_northingField2;
    StringAdgC* m_textField1;
    StringAdgC* m_textField2;
    StringAdgC* m_textField3;
    SoftkeysAdgC* m_softkeys;
    // Shared by the point field, the reflector field and the softkeys, so the sender must be
    // checked to tell them apart.
    UserCmdC m_command;
};
