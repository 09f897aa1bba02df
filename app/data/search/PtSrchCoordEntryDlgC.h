#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class AdgetC;
class PtSrchC;
class SoftkeysAdgC;

// The coordinates of a new fixed point (dialog 8315): stored into the job
// of the search (the current job for all jobs), as a mining fixed point when
// a remark or second height is given on an instrument with property 312.
// An id already stored is overwritten only after the overwrite box, and the
// old point goes only together with the new one's store.
class PtSrchCoordEntryDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 8315;
    static constexpr std::int16_t JOB_FIELD = 8316;
    static constexpr std::int16_t SOFTKEYS = 8326;
    static constexpr std::int16_t SOFTKEY_STORE = 8327;
    static constexpr std::int16_t SOFTKEY_END = 8328;
    static constexpr int FIELD_COUNT = 10;

    explicit PtSrchCoordEntryDlgC(PtSrchC& search);
    ~PtSrchCoordEntryDlgC() override;
    PtSrchCoordEntryDlgC(const PtSrchCoordEntryDlgC&) = delete;
    PtSrchCoordEntryDlgC& operator=(const PtSrchCoordEntryDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    // Stores the point; the command ends the search, or does nothing while
    // the dialog stays.
    void save(CommandC*& command);

    FixStringT& pointId() { return m_pointId; }
    FixStringT& code() { return m_code; }
    FixStringT& remark() { return m_remark; }
    double& easting() { return m_easting; }
    double& northing() { return m_northing; }
    double& height() { return m_height; }
    double& secondHeight() { return m_secondHeight; }
    const FixStringT& getJobName() const { return m_jobName; }

private:
    PtSrchC& m_search;
    FixStringT m_jobName;
    FixStringT m_pointId;
    FixStringT m_code;
    FixStringT m_remark;
    FixStringT m_remarkLabel;
    FixStringT m_secondHeightLabel;
    double m_easting;
    double m_northing;
    double m_height;
    double m_secondHeight;
    UserCmdC m_softkeyCommand;
    AdgetC* m_fields[FIELD_COUNT];
    SoftkeysAdgC* m_softkeys;
};
