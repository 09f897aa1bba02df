#pragma once
#include <cstdint>

#include "app/adgets/NumericAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/programs/traverse/setsofangles/SoaLimitsT.h"

class SoaApplC;
class SoaWorkDataC;

// The nine limits of the checks (31601): seven angles in arc seconds (1 to
// 59), two distances in millimetres (1 to 99). Opening it loads the stored
// code "SOA" into the work data (the defaults are shown without one); Save
// puts the limits into the work data and the code list; Back and ESC leave
// without saving.
class SoaSetLimitDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 31601;
    static constexpr std::int16_t FIRST_FIELD = 31602;
    static constexpr int FIELDS = 9;
    static constexpr std::int16_t SOFTKEY_BAR = 31611;
    static constexpr std::int16_t KEY_BACK = 31612;
    static constexpr std::int16_t KEY_SAVE = 31613;

    explicit SoaSetLimitDlgC(SoaApplC* application);
    ~SoaSetLimitDlgC() override;
    SoaSetLimitDlgC(const SoaSetLimitDlgC&) = delete;
    SoaSetLimitDlgC& operator=(const SoaSetLimitDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    void activate() override;
    bool isUsable() const override;

    // The value shown in field 31602 + index (arc seconds or millimetres).
    double getShownValue(int index) const { return m_shown[index]; }
    void setShownValue(int index, double value) { m_shown[index] = value; }
    // The role of the limit the field shows.
    static SoaLimitsT::RoleT roleOfField(int index);
    static bool isDistanceField(int index);

private:
    CommandC* answer();
    void onSave(CommandC*& command);
    void showLimits(const SoaLimitsT* limits);

    SoaWorkDataC* m_workData;
    bool m_loaded;
    double m_shown[FIELDS];
    UserDlgCmdC m_command;
    NumericAdgC* m_fields[FIELDS];
    SoftkeysAdgC m_softkeys;
};
