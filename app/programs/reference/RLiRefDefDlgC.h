#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/programs/reference/RLiRefDefDlgIC.h"

class AngleAdgC;
class DistanceAdgC;
class PointNoAdgC;
class RLIDataC;
class SelectionListAdgC;
class SoftkeysAdgC;

// The reference line's definition: the base line (both ids and its length)
// and what turns it into the reference line (shifts, rotation, height
// shift, the height reference). The shifts reach the data object when the
// program moves on, or at once by the reset softkey; the height mode is
// changed at once. The other softkeys of its bar are the program's.
class RLiRefDefDlgC : public UserDialogAdgC, public RLiRefDefDlgIC
{
public:
    static constexpr std::int16_t DIALOG_ID = 5600;
    static constexpr std::int16_t HEIGHT_SHIFT_FIELD = 5605;
    static constexpr std::int16_t HEIGHT_LIST = 5608;
    static constexpr std::int16_t SOFTKEY_BAR = 5620;
    static constexpr std::int16_t RESET_SOFTKEY = 5624;
    // The height-reference items, in list order (height modes 0 to 3).
    static constexpr TEXT_ID FIRST_HEIGHT_ITEM = 113;

    explicit RLiRefDefDlgC(RLIDataC& data);
    ~RLiRefDefDlgC() override;
    RLiRefDefDlgC(const RLiRefDefDlgC&) = delete;
    RLiRefDefDlgC& operator=(const RLiRefDefDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    double getRotation() const override { return m_rotation; }
    double getAlongShift() const override { return m_alongShift; }
    double getOffsetShift() const override { return m_offsetShift; }
    double getHeightShift() const override { return m_heightShift; }

    // The values as the fields hold them (tests and the program's readers).
    void setShifts(double rotation, double along, double offset, double height);
    double getLineLength() const { return m_lineLength; }
    const FixStringT& firstId() const { return m_ids[0]; }
    const FixStringT& secondId() const { return m_ids[1]; }
    bool isHeightShiftOff() const;
    SelectionListAdgC& heightList() { return *m_heightList; }
    // As a change of the list to the index would.
    void chooseHeightItem(std::uint16_t index);

private:
    void applyHeightRule();

    RLIDataC& m_data;
    UserCmdC m_command;
    FixStringT m_ids[2];
    double m_offsetShift;
    double m_alongShift;
    double m_heightShift;
    double m_savedHeightShift;
    double m_rotation;
    double m_lineLength;
    PointNoAdgC* m_idFields[2];
    DistanceAdgC* m_offsetField;
    DistanceAdgC* m_alongField;
    DistanceAdgC* m_heightField;
    AngleAdgC* m_rotationField;
    DistanceAdgC* m_lengthField;
    SelectionListAdgC* m_heightList;
    SoftkeysAdgC* m_softkeys;
};
