#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/programs/reference/RefArcStakeSeries.h"
#include "app/programs/reference/StoREFCmdC.h"

class AdgetC;
class DistanceAdgC;
class LeafAdgC;
class PointNoAdgC;
class RefLineApplC;
class RLIDataC;
class SelectionListAdgC;
class SoftkeysAdgC;

// A series of stake positions along the reference arc: the increment (arc
// length, chord or angle at the centre) divides the arc, the distribution
// list shares out the remainder, previous and next step the arc length of
// the position, OK hands it with the series to the stake-out (step 24),
// centre stakes out the arc's centre (step 20). The three kinds differ in
// their ids, the increment's field and how it becomes the step; adgets at
// D + 1 (point id), 2 (distribution), 3 (increment), 4 (radial offset),
// 5 (arc length), 6 (softkey bar), 7 to 11 (reset, previous, next, OK,
// centre).
class RefArcStakeDlgC : public UserDialogAdgC
{
public:
    enum OffsetT : std::int16_t
    {
        POINT_ID = 1,
        DISTRIBUTION = 2,
        INCREMENT = 3,
        OFFSET = 4,
        ARC_LENGTH = 5,
        SOFTKEY_BAR = 6,
        KEY_RESET = 7,
        KEY_PREVIOUS = 8,
        KEY_NEXT = 9,
        KEY_OK = 10,
        KEY_CENTRE = 11,
    };

    ~RefArcStakeDlgC() override;
    RefArcStakeDlgC(const RefArcStakeDlgC&) = delete;
    RefArcStakeDlgC& operator=(const RefArcStakeDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    // The values as the fields hold them (tests).
    std::int16_t getDialogId() const { return m_dialogId; }
    FixStringT& pointId() { return m_pointId; }
    double getIncrement() const { return m_increment; }
    void setIncrement(double value) { m_increment = value; }
    double getArcLength() const { return m_arcLength; }
    void setArcLength(double value) { m_arcLength = value; }
    double getOffset() const { return m_offset; }
    void setOffset(double value) { m_offset = value; }
    std::int32_t getMode() const { return m_mode; }
    const FixStringT& distributionText() const { return m_distributionText; }
    std::int32_t getCount() const { return m_count; }
    double getRemainder() const { return m_remainder; }
    double getStepAngle() const { return m_stepAngle; }

protected:
    // The increment's kind (RefArcIncrementT) and its arcStakeValues slot.
    RefArcStakeDlgC(RefLineApplC* program, std::int16_t dialogId, std::int32_t kind, int slot);

private:
    std::int16_t id(int offset) const { return static_cast<std::int16_t>(m_dialogId + offset); }
    // The step length the stepping keys use: the increment field's L, or
    // the stored step angle times R.
    double stepLength() const;
    void acceptIncrement();
    void refuse(std::int16_t focusOffset);
    void changeDistribution(bool left);
    bool writeDefinition();
    void onSoftkey(std::int16_t softkey, CommandC*& command);

    RefLineApplC* m_program;
    RLIDataC* m_data;
    UserCmdC m_command;
    StoREFCmdC m_listCommand;
    std::int16_t m_dialogId;
    std::int32_t m_kind;
    int m_slot;
    FixStringT m_pointId;
    double m_arcLength;
    double m_offset;
    double m_increment;
    double m_remainder;
    double m_stepAngle;
    std::int32_t m_count;
    std::int32_t m_mode;
    bool m_accepted;
    // The list key being handled (KEY_LEFT, KEY_RIGHT), 0 outside.
    std::int32_t m_listKey;
    FixStringT m_distributionText;
    PointNoAdgC* m_idField;
    SelectionListAdgC* m_list;
    LeafAdgC* m_incrementField;
    DistanceAdgC* m_offsetField;
    DistanceAdgC* m_lengthField;
    SoftkeysAdgC* m_softkeys;
};

// The series dialog of one kind of increment (RefArcIncrementT), with its
// arcStakeValues slot.
template <std::int16_t Id, std::int32_t Kind, int Slot>
class RefArcStakeKindDlgC : public RefArcStakeDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = Id;
    explicit RefArcStakeKindDlgC(RefLineApplC* program) : RefArcStakeDlgC(program, Id, Kind, Slot) {}
};

// Step 21: by arc length L (its step angle L / R).
using RefArcStakeArcDlgC = RefArcStakeKindDlgC<11925, REF_ARC_BY_LENGTH, 1>;
// Step 22: by chord c (its step angle the chord's angle at the centre).
using RefArcStakeChordDlgC = RefArcStakeKindDlgC<11940, REF_ARC_BY_CHORD, 2>;
// Step 23: by angle at the centre.
using RefArcStakeAngleDlgC = RefArcStakeKindDlgC<11955, REF_ARC_BY_ANGLE, 3>;

// Step 19: one stake position by arc length (on the continued circle
// beyond the arc's ends too) and radial offset, with the reflector height.
// Its arc length and offset reach the data object when it goes.
class RefArcStakePTDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 11910;
    static constexpr std::int16_t POINT_ID_FIELD = 11911;
    static constexpr std::int16_t OFFSET_FIELD = 11912;
    static constexpr std::int16_t ARC_LENGTH_FIELD = 11913;
    static constexpr std::int16_t REFLECTOR_FIELD = 11914;
    static constexpr std::int16_t SOFTKEY_BAR = 11915;
    static constexpr std::int16_t KEY_RESET = 11916;
    static constexpr std::int16_t KEY_OK = 11917;
    static constexpr std::int16_t KEY_CENTRE = 11918;

    explicit RefArcStakePTDlgC(RefLineApplC* program);
    ~RefArcStakePTDlgC() override;
    RefArcStakePTDlgC(const RefArcStakePTDlgC&) = delete;
    RefArcStakePTDlgC& operator=(const RefArcStakePTDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    FixStringT& pointId() { return m_pointId; }
    double getArcLength() const { return m_arcLength; }
    void setArcLength(double value) { m_arcLength = value; }
    double getOffset() const { return m_offset; }
    void setOffset(double value) { m_offset = value; }
    double getReflectorHeight() const { return m_reflector; }
    void setReflectorHeight(double value) { m_reflector = value; }

private:
    void refuse(std::int16_t focus);
    void onSoftkey(std::int16_t softkey, CommandC*& command);

    RefLineApplC* m_program;
    RLIDataC* m_data;
    UserCmdC m_command;
    FixStringT m_pointId;
    double m_arcLength;
    double m_offset;
    double m_reflector;
    PointNoAdgC* m_idField;
    DistanceAdgC* m_offsetField;
    DistanceAdgC* m_lengthField;
    DistanceAdgC* m_reflectorField;
    SoftkeysAdgC* m_softkeys;
};
