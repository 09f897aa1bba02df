#pragma once
#include <cstdint>

#include "app/framework/EventTimerT.h"
#include "app/framework/FixStringT.h"
#include "app/framework/TimeStampT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class DateAdgC;
class JseApplC;
class SoftkeysAdgC;
class StringAdgC;
class TimeAdgC;

// A new job (dialog 2920): name, creator and two notes; the creation time
// shown follows the clock each second. Store checks the name and creates
// the measurement job; back returns to the search.
class JseJobEntryDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 2920;
    static constexpr std::int16_t NAME_FIELD = 2921;
    static constexpr std::int16_t CREATOR_FIELD = 2922;
    static constexpr std::int16_t DATE_FIELD = 2923;
    static constexpr std::int16_t TIME_FIELD = 2924;
    static constexpr std::int16_t NOTE1_FIELD = 2925;
    static constexpr std::int16_t NOTE2_FIELD = 2926;
    static constexpr std::int16_t SOFTKEYS = 2927;
    static constexpr std::int16_t SOFTKEY_STORE = 2928;
    static constexpr std::int16_t SOFTKEY_BACK = 2929;
    // The width of a job record's texts: a longer name would be stored cut.
    static constexpr int NAME_WIDTH = 16;
    static constexpr std::int32_t REFRESH_MS = 1000;

    explicit JseJobEntryDlgC(JseApplC& application);
    ~JseJobEntryDlgC() override;
    JseJobEntryDlgC(const JseJobEntryDlgC&) = delete;
    JseJobEntryDlgC& operator=(const JseJobEntryDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    // Answers the command that ends the application, or a no-op to stay.
    CommandC* storeJob();

    FixStringT& name() { return m_name; }
    FixStringT& creator() { return m_creator; }
    FixStringT& note(int index) { return index == 0 ? m_note1 : m_note2; }
    const TimeStampT& getCreationTime() const { return m_creationTime; }
    const EventTimerT& getTimer() const { return m_timer; }

private:
    JseApplC& m_application;
    FixStringT m_name;
    FixStringT m_creator;
    FixStringT m_note1;
    FixStringT m_note2;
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
    bool m_filled;
};
