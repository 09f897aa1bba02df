#pragma once
#include <cstdint>

#include "app/framework/EventTimerT.h"
#include "app/framework/FixStringT.h"
#include "app/framework/TimeStampT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class DamApplC;
class DateAdgC;
class SoftkeysAdgC;
class StringAdgC;
class TimeAdgC;

// The data manager's new-job form (dialog 7120): name, creator, two notes
// and the creation time (the current time, refreshed every second while
// the form is active). Stores the job with a corrections record; leaving a
// changed form asks first.
class DamEvd12DlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 7120;
    static constexpr std::int16_t NAME_FIELD = 7121;
    static constexpr std::int16_t CREATOR_FIELD = 7122;
    static constexpr std::int16_t NOTE1_FIELD = 7123;
    static constexpr std::int16_t NOTE2_FIELD = 7124;
    static constexpr std::int16_t DATE_FIELD = 7125;
    static constexpr std::int16_t TIME_FIELD = 7126;
    static constexpr std::int16_t SOFTKEYS = 7127;
    static constexpr std::int16_t SOFTKEY_BACK = 7128;
    static constexpr std::int16_t SOFTKEY_STORE = 7129;
    static constexpr std::int16_t SOFTKEY_LEAVE = 7130;
    static constexpr std::int32_t REFRESH_MS = 1000;
    // The job record keeps 16 characters.
    static constexpr std::size_t NAME_WIDTH = 16;
    // The program code of the corrections record of a job made here.
    static constexpr std::uint8_t PROGRAM_CODE = 100;

    explicit DamEvd12DlgC(DamApplC& application);
    ~DamEvd12DlgC() override;
    DamEvd12DlgC(const DamEvd12DlgC&) = delete;
    DamEvd12DlgC& operator=(const DamEvd12DlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;

    bool isChanged() const;
    // The softkeys' actions; each answers the command that follows.
    CommandC* storeJob();
    CommandC* leave(bool toMainLevel);

    FixStringT& name() { return m_name; }
    FixStringT& creator() { return m_creator; }
    FixStringT& note(int index) { return index == 0 ? m_note1 : m_note2; }
    const TimeStampT& getCreationTime() const { return m_creationTime; }
    const EventTimerT& getTimer() const { return m_timer; }

private:
    DamApplC& m_application;
    FixStringT m_name;
    FixStringT m_creator;
    FixStringT m_note1;
    FixStringT m_note2;
    FixStringT m_initial[4];
    TimeStampT m_creationTime;
    UserCmdC m_softkeyCommand;
    StringAdgC* m_nameField;
    StringAdgC* m_creatorField;
    StringAdgC* m_note1Field;
    StringAdgC* m_note2Field;
    DateAdgC* m_dateField;
    TimeAdgC* m_timeField;
    SoftkeysAdgC* m_softkeys;
    EventTimerT m_timer;
};
