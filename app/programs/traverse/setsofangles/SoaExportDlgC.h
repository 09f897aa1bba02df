#pragma once
#include <cstdint>
#include <string>

#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/programs/traverse/setsofangles/SoaMsgBoxes.h"

class SoaApplC;

// Nothing was exported (31710): the job holds no record of the kind, or the
// file could not be written; the stick keeps what it had. Its button's
// label is a text of its own (31712 names a check between cycles).
class SoaSendFailedMsgBoxC : public SoaBoxOfIdC<31710>
{
};

// The file is on the stick (31713).
class SoaSendSuccessMsgBoxC : public SoaBoxOfIdC<31713>
{
};

// The export of the sets of angles (31692): one of the four text files of
// the current job, at one arc second or a tenth, onto the USB stick's
// folder "Soa".
class SoaExportDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 31692;
    static constexpr std::int16_t JOB_FIELD = 31693;
    static constexpr std::int16_t KIND_LIST = 31694;
    static constexpr std::int16_t SOFTKEY_BAR = 31695;
    static constexpr std::int16_t KEY_EXPORT = 31696;
    static constexpr std::int16_t KEY_BACK = 31697;
    static constexpr std::int16_t RESOLUTION_LIST = 31698;
    static constexpr std::int16_t DEVICE_LIST = 31707;
    static constexpr TEXT_ID TEXT_ONE_SECOND = 32698;
    static constexpr TEXT_ID TEXT_TENTH_SECOND = 32699;
    static constexpr TEXT_ID TEXT_USB_STICK = 7932;

    explicit SoaExportDlgC(SoaApplC* application);
    ~SoaExportDlgC() override;
    SoaExportDlgC(const SoaExportDlgC&) = delete;
    SoaExportDlgC& operator=(const SoaExportDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    // 1 when a writer ran (whatever it reported), 0 when the export stopped
    // before (running already, no stick, no room, no folder).
    int exportSoaFiles();
    bool isExportRunning() const { return m_running != 0; }
    SelectionListAdgC& getKindList() { return m_kindList; }
    SelectionListAdgC& getResolutionList() { return m_resolutionList; }
    int getLinesWritten() const { return m_lines; }
    SoaApplC* getApplication() const { return m_application; }

private:
    CommandC* answer(std::int32_t value);
    void runWriter(int kind);

    SoaApplC* m_application;
    std::uint8_t m_running;
    std::u16string m_folder;
    int m_lines;
    FixStringT m_jobName;
    UserDlgCmdC m_command;
    StringAdgC m_jobField;
    SelectionListAdgC m_kindList;
    SelectionListAdgC m_resolutionList;
    SelectionListAdgC m_deviceList;
    SoftkeysAdgC m_softkeys;
};
