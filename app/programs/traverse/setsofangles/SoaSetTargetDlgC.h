#pragma once
#include <cstdint>

#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/NumericAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/storage/FSSoaTgInfoC.h"

class SoaApplC;
class SoaWorkDataC;

// The targets of the station (31642), one at a time: point id and target
// height of target 1 to n, stepped with left and right on the number (both
// ends wrap). Next takes the shown target and shows the next; Save takes
// the last and replaces the station's stored targets by them.
class SoaSetTargetDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 31642;
    static constexpr std::int16_t NUMBER_FIELD = 31643;
    static constexpr std::int16_t POINT_FIELD = 31644;
    static constexpr std::int16_t HEIGHT_FIELD = 31645;
    static constexpr std::int16_t SOFTKEY_BAR = 31646;
    static constexpr std::int16_t KEY_NEXT = 31647;
    static constexpr std::int16_t KEY_SAVE = 31648;
    static constexpr std::int16_t TARGET_LIST = 31649;
    static constexpr int SLOTS = 8;

    explicit SoaSetTargetDlgC(SoaApplC* application);
    ~SoaSetTargetDlgC() override;
    SoaSetTargetDlgC(const SoaSetTargetDlgC&) = delete;
    SoaSetTargetDlgC& operator=(const SoaSetTargetDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    void activate() override;
    bool isUsable() const override;

    // The number of slots in use: the station's targets, kept within 2 to 8.
    int getSlotCount() const { return m_slotCount; }
    int getShownNumber() const { return m_shown; }
    const FSSoaTgInfoC& getSlot(int number) const;
    std::uint16_t getEnteredCount() const { return m_entered; }
    FixStringT& pointId() { return m_pointId; }
    double& targetHeight() { return m_height; }
    // Shows the slot of the number (1 to n).
    void showSlot(int number);
    void step(int direction);

private:
    CommandC* answer(std::int32_t value);
    bool checkShown();
    void takeShown();
    void onNextTarget(CommandC*& command);
    void onSave(CommandC*& command);
    bool writeTargets(const FixStringT& jobName);

    SoaWorkDataC* m_workData;
    FSSoaTgInfoC m_slots[SLOTS];
    std::uint16_t m_entered;
    int m_slotCount;
    int m_shown;
    bool m_activated;
    FixStringT m_numberText;
    double m_number;
    FixStringT m_pointId;
    double m_height;
    UserDlgCmdC m_command;
    SelectionListAdgC m_list;
    NumericAdgC m_numberField;
    PointNoAdgC m_pointField;
    DistanceAdgC m_heightField;
    SoftkeysAdgC m_softkeys;
};
