#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class DistanceAdgC;
class LeafEdAdgC;
class MlnApplC;
class MlnCalcC;
class PointNoAdgC;
class SoftkeysAdgC;

// The point dialogs of the tie distance (4610 and 4670 first point, 4640
// and 4700 second point, polygonal and radial): both ids, the reflector
// height, live and measured distances, angles and coordinates; measure,
// measure and take, take the last distance, search the job, EDM settings.
// Adgets at the dialog id plus the offsets below.
class MlnMeasBaseDlgC : public UserDialogAdgC
{
public:
    enum OffsetT : std::int16_t
    {
        FIRST_ID = 1,
        SECOND_ID = 2,
        REFLECTOR_HEIGHT = 3,
        HORIZONTAL_MEASURED = 4,
        SLOPE_MEASURED = 5,
        HEIGHT_DIFF_MEASURED = 6,
        HORIZONTAL_CURRENT = 7,
        SLOPE_CURRENT = 8,
        HEIGHT_DIFF_CURRENT = 9,
        V = 10,
        HZ = 11,
        EASTING_MEASURED = 12,
        NORTHING_MEASURED = 13,
        HEIGHT_MEASURED = 14,
        EASTING_CURRENT = 15,
        NORTHING_CURRENT = 16,
        HEIGHT_CURRENT = 17,
        SOFTKEY_BAR = 18,
        KEY_DIST = 19,
        KEY_ALL = 20,
        KEY_BACK = 21,
        KEY_SEARCH = 22,
        KEY_SEARCH_TAKEN = 23,
        KEY_SEARCH_ALL = 24,
        KEY_EDM = 25,
        KEY_TAKE = 26,
    };

    MlnMeasBaseDlgC(std::int16_t dialogId, MlnApplC* application);
    ~MlnMeasBaseDlgC() override;
    MlnMeasBaseDlgC(const MlnMeasBaseDlgC&) = delete;
    MlnMeasBaseDlgC& operator=(const MlnMeasBaseDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    virtual void measureAndTake(CommandC*& command);
    virtual void takeCurrent(CommandC*& command);
    virtual void back(CommandC*& command);

    // 1 in the first-point dialogs, 2 in the second-point dialogs.
    int whichPoint() const;
    bool isPolygonal() const;
    FixStringT& getFirstId() { return m_firstId; }
    FixStringT& getSecondId() { return m_secondId; }
    double getValue(std::int16_t offset) const { return m_values[offset - REFLECTOR_HEIGHT]; }

protected:
    void onKey(EventC* event, CommandC*& command);
    // ESC on a second point asks before the tie is given up: true, with a
    // NopCmdC, when the user keeps it.
    bool keepTieOnEscape(EventC* event, CommandC*& command);
    void measureOnly(CommandC*& command);
    void searchPoint(CommandC*& command, bool taken, bool allPoints);
    void refreshMeasured();
    void refreshLive();
    void replaceBy(DialogAdgC* dialog, CommandC*& command);
    // The point measured last (or current) into the calculation and the job.
    void takePoint(CommandC*& command, bool measure);

    MlnApplC* m_application;
    MlnCalcC* m_calc;
    bool m_firstActivation;

private:
    static constexpr int VALUES = HEIGHT_CURRENT - REFLECTOR_HEIGHT + 1;

    double& value(std::int16_t offset) { return m_values[offset - REFLECTOR_HEIGHT]; }
    std::int16_t id(std::int16_t offset) const { return static_cast<std::int16_t>(getId() + offset); }
    void firstActivation();

    UserCmdC m_command;
    FixStringT m_firstId;
    FixStringT m_secondId;
    double m_values[VALUES];
    PointNoAdgC* m_idFields[2];
    DistanceAdgC* m_reflectorHeightField;
    LeafEdAdgC* m_valueFields[VALUES];
    SoftkeysAdgC* m_softkeys;
};
