#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/framework/UserDlgCmdC.h"

class TrvApplC;
struct TrvWorkDataT;

// The export of the adjustment report (31047): the job chosen with left
// and right, the USB stick as the only device; export writes
// "\Traverse\<job>_Adjustment.txt" on the stick.
class TrvExportDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 31047;
    static constexpr std::int16_t JOB_LIST = 31048;
    static constexpr std::int16_t SOFTKEY_BAR = 31049;
    static constexpr std::int16_t KEY_EXPORT = 31050;
    static constexpr std::int16_t KEY_BACK = 31051;
    static constexpr std::int16_t DEVICE_LIST = 31061;
    static constexpr TEXT_ID TEXT_USB_STICK = 7932;
    static constexpr long LINE_WAIT_MS = 10000;

    explicit TrvExportDlgC(TrvApplC* application);
    ~TrvExportDlgC() override;
    TrvExportDlgC(const TrvExportDlgC&) = delete;
    TrvExportDlgC& operator=(const TrvExportDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    // The export of the shown job; false when it stopped before writing
    // (no stick, no room, no folder).
    bool exportReport();
    // Writes the report and shows how it ended.
    void exportTrvAdjustment();
    const FixStringT& getJobName() const { return m_jobName; }

private:
    void stepJob(bool forward);

    TrvApplC* m_application;
    TrvWorkDataT* m_work;
    FixStringT m_jobName;
    std::vector<std::string> m_jobs;
    int m_jobAt;
    std::int32_t m_lastKey;
    std::u16string m_folder;
    UserDlgCmdC m_command;
    SelectionListAdgC m_jobList;
    SelectionListAdgC m_deviceList;
    SoftkeysAdgC m_softkeys;
};
