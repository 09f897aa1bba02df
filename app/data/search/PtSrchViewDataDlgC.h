#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/TimeStampT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/storage/FSRecordRefT.h"

class AdgetC;
class SoftkeysAdgC;

// The data of one found point (dialog 8340; 8355 for a mining fixed point,
// which adds remark and second height), pushed over the result list and
// filled once, at construction. Its softkey, ESC and ENTER close it.
class PtSrchViewDataDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 8340;
    static constexpr std::int16_t MINING_DIALOG_ID = 8355;
    static constexpr int FIELD_COUNT = 13;

    // The view of the dialog id for the record.
    PtSrchViewDataDlgC(std::int16_t dialogId, const FSRecordRefT& ref);
    ~PtSrchViewDataDlgC() override;
    PtSrchViewDataDlgC(const PtSrchViewDataDlgC&) = delete;
    PtSrchViewDataDlgC& operator=(const PtSrchViewDataDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    const FixStringT& getJobName() const { return m_jobName; }
    const FixStringT& getPointId() const { return m_pointId; }
    const FixStringT& getKindText() const { return m_kind; }
    const FixStringT& getRemark() const { return m_remark; }
    double getEasting() const { return m_easting; }
    double getHeight() const { return m_height; }
    double getSecondHeight() const { return m_secondHeight; }
    const TimeStampT& getTime() const { return m_time; }

private:
    void loadValues(const FSRecordRefT& ref);
    void close(CommandC*& command);

    FixStringT m_jobName;
    FixStringT m_pointId;
    FixStringT m_code;
    FixStringT m_coordsLabel;
    FixStringT m_kind;
    FixStringT m_remark;
    double m_easting;
    double m_northing;
    double m_height;
    double m_secondHeight;
    TimeStampT m_time;
    UserCmdC m_softkeyCommand;
    AdgetC* m_fields[FIELD_COUNT];
    SoftkeysAdgC* m_softkeys;
};
