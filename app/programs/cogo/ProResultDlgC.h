#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class DistanceAdgC;
class LeafEdAdgC;
class PointNoAdgC;
class ProDataC;
class SoftkeysAdgC;

// What the two result views of the point projection share (ids at the
// dialog id B plus the offsets below): the id the result is stored under,
// three values of the projection and the record softkey, blank once the
// result is stored. The views replace each other and re-read both on
// activation.
class ProResultDlgC : public UserDialogAdgC
{
public:
    enum OffsetT : std::int16_t
    {
        POINT_ID = 1,
        VALUE_1 = 2,
        VALUE_2 = 3,
        VALUE_3 = 4,
        SOFTKEY_BAR = 5,
        KEY_SWITCH = 6,
        KEY_RECORD = 7,
        KEY_STAKEOUT = 8,
    };

    ProResultDlgC(std::int16_t dialogId, bool coordinates);
    ~ProResultDlgC() override;
    ProResultDlgC(const ProResultDlgC&) = delete;
    ProResultDlgC& operator=(const ProResultDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    FixStringT& getPointId() { return m_pointId; }
    double getValue(int index) const { return m_values[index]; }
    // Stores the result once under the id; true when stored now.
    bool record();
    SoftkeysAdgC& getSoftkeys() const { return *m_softkeys; }

protected:
    std::int16_t id(std::int16_t offset) const { return static_cast<std::int16_t>(getId() + offset); }
    void replaceBy(DialogAdgC* dialog, CommandC*& command);
    // The view's own softkeys (switch, stake-out).
    virtual void onSoftkey(std::int16_t offset, CommandC*& command) = 0;

    ProDataC* m_data;
    UserCmdC m_command;
    FixStringT m_pointId;
    double m_values[3];
    bool m_coordinates;
    PointNoAdgC* m_idField;
    LeafEdAdgC* m_valueFields[3];
    SoftkeysAdgC* m_softkeys;
};
