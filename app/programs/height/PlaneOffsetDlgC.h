#pragma once
#include <cstdint>

#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/framework/UserDlgCmdC.h"

class ChineseOffsetMeasureApplC;
class PointNoAdgC;
class SoftkeysAdgC;

// The plane method's input (dialog 11390): the ids of the three plane
// points and of the offset point, each taken from the job or measured; the
// computation asked for by its softkey.
class PlaneOffsetDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 11390;
    static constexpr std::int16_t POINT_FIELDS[4] = {11391, 11392, 11393, 11394};
    static constexpr std::int16_t SOFTKEY_BAR = 11395;
    static constexpr std::int16_t KEY_MEASURE = 11396;
    static constexpr std::int16_t KEY_SEARCH = 11397;
    static constexpr std::int16_t KEY_LIST = 11398;
    static constexpr std::int16_t KEY_ENTER = 11399;
    static constexpr std::int16_t KEY_NONE = 11400;
    static constexpr std::int16_t KEY_COMPUTE = 11401;
    static constexpr std::int32_t VALUE_SHOW_RESULT = 10;

    explicit PlaneOffsetDlgC(ChineseOffsetMeasureApplC* application);
    ~PlaneOffsetDlgC() override;
    PlaneOffsetDlgC(const PlaneOffsetDlgC&) = delete;
    PlaneOffsetDlgC& operator=(const PlaneOffsetDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    // 1 to 4 by the point field that has the focus, 0 without one.
    std::int32_t focusedPoint() const;

private:
    // Softkey 11396: the measurement dialog over this one for the focused
    // point.
    void measure(CommandC*& command);
    // Softkeys 11397 to 11399: the point search for the focused point (the
    // caller has checked that one is focused).
    void search(CommandC*& command, bool all, bool enterMode);
    void compute(CommandC*& command);

    ChineseOffsetMeasureApplC* m_app;
    UserDlgCmdC m_command;
    UserCmdC m_measureCommand;
    PointNoAdgC* m_pointFields[4];
    SoftkeysAdgC* m_softkeys;
};
