#pragma once
#include <cstdint>
#include <vector>

#include "app/framework/EventTimerT.h"
#include "app/framework/FixStringT.h"
#include "app/framework/TimeStampT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/settings/EsuDataC.h"
#include "app/storage/FSJobIteratorC.h"

class DateAdgC;
class KeyEvtC;
class ProgressBarAdgC;
class SelectionListAdgC;
class SettingsCacheC;
class SoftkeysAdgC;
class StringAdgC;
class TimeAdgC;

// The system information (950): what the instrument is (type with its
// edition words, serial numbers, service date, battery, temperature), its
// software versions, the jobs in memory with their counts and the memory
// use, the clock and the last abnormal shut-down. The clock is renewed every
// second, battery and temperature every 11 s. Digits 0 and 1 and then the
// first softkey key on the fourth page open the power-information reset.
class MnuSysInfoDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 950;
    static constexpr std::int16_t TYPE = 951;
    static constexpr std::int16_t SERIAL = 952;
    static constexpr std::int16_t EQUIPMENT = 953;
    static constexpr std::int16_t SERVICE_DATE = 956;
    static constexpr std::int16_t BATTERY = 957;
    static constexpr std::int16_t TEMPERATURE = 959;
    static constexpr std::int16_t BOARD = 960;
    static constexpr std::int16_t FIRMWARE = 961;
    static constexpr std::int16_t BUILD = 962;
    static constexpr std::int16_t LANGUAGE = 963;
    static constexpr std::int16_t LANGUAGE_VERSION = 964;
    static constexpr std::int16_t EDM_FIRMWARE = 967;
    static constexpr std::int16_t JOB_COUNT = 968;
    static constexpr std::int16_t JOB_LIST = 969;
    static constexpr std::int16_t STATIONS = 970;
    static constexpr std::int16_t FIXED_POINTS = 971;
    static constexpr std::int16_t RECORDS = 972;
    static constexpr std::int16_t MEMORY = 973;
    static constexpr std::int16_t SOFTKEYS = 976;
    static constexpr std::int16_t DATE = 986;
    static constexpr std::int16_t TIME = 987;
    static constexpr std::int16_t SHUTDOWN_NUMBER = 988;
    static constexpr std::int16_t SHUTDOWN_TEXT = 989;
    static constexpr std::int16_t KEY_SOFTWARE = 977;
    static constexpr std::int16_t KEY_CLOSE = 978;
    static constexpr std::int16_t KEY_SERVICE_DATE = 979;
    static constexpr std::int16_t KEY_RESET_ALL = 980;
    static constexpr std::int16_t KEY_FORMAT = 981;
    static constexpr std::int16_t KEY_NONE = 982;
    static constexpr std::int16_t KEY_HARDWARE = 984;
    static constexpr std::int16_t KEY_SETTINGS = 985;
    static constexpr std::int32_t TICK_MS = 1000;
    static constexpr int TICKS_PER_READING = 11;
    static constexpr int SEQUENCE_PAGE = 3;
    // Our own edition words after properties 207, 215 and 12.
    static constexpr TEXT_ID EDITION_WORDS[3] = {27976, 27977, 27978};
    static constexpr TEXT_ID BOARD_TEXT = 226;

    MnuSysInfoDlgC();
    ~MnuSysInfoDlgC() override;
    MnuSysInfoDlgC(const MnuSysInfoDlgC&) = delete;
    MnuSysInfoDlgC& operator=(const MnuSysInfoDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    void activate() override;
    void deactivate() override;
    bool isUsable() const override;

    void setInitialPage(std::int32_t page) { m_initialPage = page; }

    // The instrument type with the edition words: 207 and 215 put theirs in
    // place of a '+', 12 appends its own after a blank.
    static void composeType(const char* type, bool has207, bool has215, bool has12, const FixStringT (&words)[3],
                            FixStringT& out);
    // Whole degrees Celsius, shown in Fahrenheit when status 42 is 1.
    static void temperatureText(short celsius, short unitStatus, FixStringT& out);
    // The texts the software information shows too.
    static void firmwareTexts(FixStringT& version, FixStringT& build);
    static void languageTexts(FixStringT& name, FixStringT* version);
    static void edmFirmwareText(FixStringT& out);
    // A count that cannot be read (negative) shows as 0.
    static int shownCount(int count) { return count < 0 ? 0 : count; }

    // Everything shown read again.
    void fill();
    // One tick of the 1000 ms timer.
    void tick();
    // A softkey of the bar; the command it answers (null: none).
    void onSoftkey(std::int16_t softkey, CommandC*& command);
    // The hidden key sequence after the adgets had the key.
    void onSequenceKey(std::int32_t code, CommandC*& command);
    // Left or right on the job list.
    void stepJob(bool forward);

    int getSequenceStep() const { return m_sequenceStep; }
    int getTickCount() const { return m_ticks; }
    int currentPage() const;
    const FixStringT& getText(std::int16_t adget) const;
    const TimeStampT& getServiceDate() const { return m_serviceDate; }
    const TimeStampT& getClock() const { return m_clock; }
    float getMemoryUse() const { return m_memoryUse; }
    EsuDataC& getEsuData() { return m_esu; }

private:
    struct RowT
    {
        std::int16_t adget;
        FixStringT text;
    };

    FixStringT& row(std::int16_t adget);
    void placeOnCurrentJob();
    void showJob();
    void readBatteryAndTemperature();
    void resetAll();
    CommandC* endCommand() const;
    CommandC* startCommand(class ApplicationC* application) const;

    std::vector<RowT> m_rows;
    std::vector<StringAdgC*> m_fields;
    FixStringT m_jobName;
    TimeStampT m_serviceDate;
    TimeStampT m_clock;
    float m_memoryUse;
    UserCmdC m_softkeyCommand;
    UserCmdC m_listCommand;
    SelectionListAdgC* m_jobList;
    DateAdgC* m_serviceDateField;
    DateAdgC* m_dateField;
    TimeAdgC* m_timeField;
    ProgressBarAdgC* m_memoryBar;
    SoftkeysAdgC* m_softkeys;
    FSJobIteratorC m_jobs;
    EventTimerT m_timer;
    int m_ticks;
    EsuDataC m_esu;
    SettingsCacheC* m_cache;
    int m_sequenceStep;
    std::int32_t m_initialPage;
    bool m_firstActivation;
};
