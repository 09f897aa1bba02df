#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/programs/reference/RefDlgSupport.h"

class DistanceAdgC;
class PointNoAdgC;
class RefLineApplC;
class RLIDataC;
class SoftkeysAdgC;

// Records the arc as a result (item 28): centre, start, third and end id,
// the radius and the arc length. False when it could not be stored.
bool storeArcResult(const RLIDataC& data, const char* centreId, const char* startId, const char* thirdId,
                    const char* endId, double radius, double arcLength);

// The arc as defined, shown at step 15: ids, radius and arc length, all
// display only and filled anew at each activation. The result dialog
// (methods 2, 3, 4 and 6) records the arc before measuring or staking out;
// the information dialog (method 5) shows both arcs' lengths before the
// choice of arc and records nothing.
class RefArcResultBaseDlgC : public UserDialogAdgC
{
public:
    ~RefArcResultBaseDlgC() override;
    RefArcResultBaseDlgC(const RefArcResultBaseDlgC&) = delete;
    RefArcResultBaseDlgC& operator=(const RefArcResultBaseDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    // 0 centre, 1 start, 2 end, 3 third point.
    const FixStringT& pointId(int i) const { return m_ids[i]; }
    double getRadius() const { return m_radius; }
    double getArcLength() const { return m_length; }
    double getSecondLength() const { return m_secondLength; }
    PointNoAdgC& idField(int i) { return *m_idFields[i]; }

protected:
    RefArcResultBaseDlgC(std::int16_t dialogId, RefLineApplC* program, std::int16_t firstSoftkey, int softkeyCount);
    virtual void fill() = 0;
    virtual bool onSoftkey(std::int16_t softkey, CommandC*& command) = 0;
    // goToStep and the replace command in place of the command.
    void moveTo(std::int32_t group, std::int32_t step, CommandC*& command);

    RefLineApplC* m_program;
    RLIDataC* m_data;
    FixStringT m_ids[4];
    double m_radius;
    double m_length;
    double m_secondLength;

private:
    UserCmdC m_command;
    PointNoAdgC* m_idFields[4];
    DistanceAdgC* m_valueFields[3];
    SoftkeysAdgC* m_softkeys;
};

class RefArcResultDlgC : public RefArcResultBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 11780;
    static constexpr std::int16_t SOFTKEY_BAR = 11788;
    static constexpr std::int16_t NEW_SOFTKEY = 11789;
    static constexpr std::int16_t MEASURE_SOFTKEY = 11790;
    static constexpr std::int16_t STAKE_SOFTKEY = 11791;

    explicit RefArcResultDlgC(RefLineApplC* program);

protected:
    void fill() override;
    bool onSoftkey(std::int16_t softkey, CommandC*& command) override;
};

class RefArcResultInfoStartEndRadiusDlgC : public RefArcResultBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 11800;
    static constexpr std::int16_t SOFTKEY_BAR = 11808;
    static constexpr std::int16_t NEW_SOFTKEY = 11809;
    static constexpr std::int16_t CHOICE_SOFTKEY = 11810;

    explicit RefArcResultInfoStartEndRadiusDlgC(RefLineApplC* program);

protected:
    void fill() override;
    bool onSoftkey(std::int16_t softkey, CommandC*& command) override;
};

// The arc stake-out's menu: by point, by arc length, by chord or by angle.
// Its trigger and user keys only beep.
class RefStakeChDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 11900;
    static constexpr std::int16_t SOFTKEY_BAR = 11901;
    static constexpr std::int16_t FIRST_SOFTKEY = 11902;
    static constexpr std::int16_t FIRST_LINE = 11906;
    static constexpr int METHOD_COUNT = 4;

    explicit RefStakeChDlgC(RefLineApplC* program);
    ~RefStakeChDlgC() override;
    RefStakeChDlgC(const RefStakeChDlgC&) = delete;
    RefStakeChDlgC& operator=(const RefStakeChDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

private:
    RefLineApplC* m_program;
    RLIDataC* m_data;
    UserCmdC m_command;
    RefNumberedMenuT m_menu;
};
