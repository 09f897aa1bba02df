#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class DistanceAdgC;
class PointNoAdgC;
class SelectionListAdgC;
class SoftkeysAdgC;

// The offset entry (5400): three target offsets and the offset mode for the
// following measurements (once, or until changed), the reflector height,
// and the start of the cylinder offset. The values are read at the first
// activation; a new dialog is built for every start of the entry.
class O3dEntryDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 5400;
    static constexpr std::int16_t POINT_ID = 5401;
    static constexpr std::int16_t REFLECTOR_HEIGHT = 5402;
    // Offsets of system values 571, 570 and 572.
    static constexpr std::int16_t OFFSET_571 = 5403;
    static constexpr std::int16_t OFFSET_570 = 5404;
    static constexpr std::int16_t OFFSET_572 = 5405;
    static constexpr std::int16_t MODE_LIST = 5406;
    static constexpr std::int16_t ITEM_ONCE = 5411;
    static constexpr std::int16_t ITEM_PERMANENT = 5412;
    static constexpr std::int16_t SOFTKEYS = 5420;
    static constexpr std::int16_t KEY_ZERO = 5421;
    static constexpr std::int16_t KEY_SET = 5422;
    static constexpr std::int16_t KEY_CYLINDER = 5423;
    static constexpr std::uint8_t PROGRAM_CODE = 113;
    static constexpr double OFFSET_LIMIT = 100.0;

    O3dEntryDlgC();
    ~O3dEntryDlgC() override;
    O3dEntryDlgC(const O3dEntryDlgC&) = delete;
    O3dEntryDlgC& operator=(const O3dEntryDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    void activate() override;

    // 0 for 570, 1 for 571, 2 for 572.
    double getOffset(int index) const { return m_offsets[index]; }
    void setOffset(int index, double value) { m_offsets[index] = value; }
    double getReflectorHeight() const { return m_reflectorHeight; }
    const FixStringT& getPointId() const { return m_pointId; }
    SelectionListAdgC& getModeList() const { return *m_modeList; }
    // The range check of an offset field's commit: a value beyond the limit
    // sounds the alarm, shows box 5440 and puts the last accepted value back.
    void checkOffset(int index);

private:
    void onSoftkey(std::int16_t key, CommandC*& command);
    void onKey(std::int32_t code, CommandC*& command);
    void setOffsets();

    FixStringT m_pointId;
    double m_reflectorHeight;
    double m_offsets[3];
    double m_accepted[3];
    std::uint8_t m_firstActivation;
    UserCmdC m_command;
    PointNoAdgC* m_pointIdField;
    DistanceAdgC* m_reflectorHeightField;
    DistanceAdgC* m_offsetFields[3];
    SelectionListAdgC* m_modeList;
    SoftkeysAdgC* m_softkeys;
};
