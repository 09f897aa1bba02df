#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/storage/FSJobIteratorC.h"

class PointNoAdgC;
class PtSrchC;
class SelectionListAdgC;
class SoftkeysAdgC;

// The job and point id of a new search (dialog 8370): left and right step
// through the jobs with the all-jobs entry between the last and the first;
// the softkeys search, go to the coordinate entry, store the id as a fixed
// point without coordinates, or end. The job shown is remembered for the
// lookups without dialog when the dialog goes.
class PseJobSelDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 8370;
    static constexpr std::int16_t JOB_FIELD = 8371;
    static constexpr std::int16_t POINT_FIELD = 8372;
    static constexpr std::int16_t SOFTKEYS = 8373;
    static constexpr std::int16_t SOFTKEY_SEARCH = 8374;
    static constexpr std::int16_t SOFTKEY_ENTER = 8375;
    static constexpr std::int16_t SOFTKEY_STORE_ID = 8376;
    static constexpr std::int16_t SOFTKEY_END = 8377;

    explicit PseJobSelDlgC(PtSrchC& search);
    ~PseJobSelDlgC() override;
    PseJobSelDlgC(const PseJobSelDlgC&) = delete;
    PseJobSelDlgC& operator=(const PseJobSelDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;

    void stepJob(bool backwards);
    void storePointIdOnly(CommandC*& command);

    const FixStringT& getJobName() const { return m_jobName; }
    FixStringT& pointId() { return m_pointId; }
    bool isAllJobs() const { return m_allJobs; }

private:
    void showIteratorJob();
    void copyToSearch();
    void replaceBy(std::int16_t dialogId, CommandC*& command);

    PtSrchC& m_search;
    FixStringT m_jobName;
    FixStringT m_pointId;
    UserCmdC m_softkeyCommand;
    SelectionListAdgC* m_jobField;
    PointNoAdgC* m_pointField;
    SoftkeysAdgC* m_softkeys;
    FSJobIteratorC m_jobs;
    bool m_allJobs;
};
