#pragma once
#include <cstdint>

#include "app/framework/TimeStampT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class DateAdgC;
class SelectionListAdgC;
class SoftkeysAdgC;

// The service date (1075), opened over the system information: the service
// reminder on or off (status 322: 0 on, 1 off) and the date of the next
// service (text system value 950, "DDMMYYYY"). Store writes status 322 at
// once; a date before the day the dialog opened is refused (box 1660) and
// the dialog stays. A new date sets system value 1237 to 0.
class MnuServDateDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 1075;
    static constexpr std::int16_t DATE_FIELD = 1076;
    static constexpr std::int16_t REMINDER_LIST = 1077;
    static constexpr std::int16_t SOFTKEYS = 1078;
    static constexpr std::int16_t KEY_STORE = 1079;
    static constexpr std::int16_t KEY_CLOSE = 1081;
    static constexpr unsigned short REMINDER_STATUS = 322;
    static constexpr unsigned short SERVICE_DATE_TEXT = 950;
    static constexpr unsigned short NEW_DATE_VALUE = 1237;

    MnuServDateDlgC();
    ~MnuServDateDlgC() override;
    MnuServDateDlgC(const MnuServDateDlgC&) = delete;
    MnuServDateDlgC& operator=(const MnuServDateDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    void activate() override;
    bool isUsable() const override;

    // The service date as the instrument shows it: none while the reminder
    // is off; else text 950 read as a date (none when it is no date), or
    // today plus one year while the text is empty.
    static TimeStampT shownServiceDate(std::int16_t reminder);
    // A date before the opening time on another calendar day.
    static bool isRefused(const TimeStampT& date, const TimeStampT& opened);

    // A softkey of the bar pressed; the command it answers (null: stay).
    void onSoftkey(std::int16_t softkey, CommandC*& command);
    void setMode(std::int16_t mode);
    std::int16_t getMode() const { return m_mode; }
    TimeStampT& editDate() { return m_date; }
    TimeStampT& editOpened() { return m_opened; }

private:
    void refresh();
    CommandC* closeCommand();

    std::int16_t m_mode;
    TimeStampT m_opened;
    TimeStampT m_date;
    UserCmdC m_listCommand;
    UserCmdC m_dateCommand;
    UserCmdC m_softkeyCommand;
    SelectionListAdgC* m_list;
    DateAdgC* m_dateField;
    SoftkeysAdgC* m_softkeys;
};
