#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/programs/traverse/secondtraverse/TrvStationDlgBaseC.h"

// The first station of the second traverse (31006): the job, the first
// station and its backsight with the azimuth to it. Continue (31013) takes
// them into the working data and opens the last-station dialog.
class TrvFirstStDlgC : public TrvStationDlgBaseC
{
public:
    static constexpr std::int16_t DIALOG_ID = 31006;
    static constexpr std::int16_t JOB_LIST = 31007;
    static constexpr std::int16_t STATION_LIST = 31008;
    static constexpr std::int16_t BACKSIGHT_LIST = 31009;
    static constexpr std::int16_t AZIMUTH_FIELD = 31010;
    static constexpr std::int16_t SOFTKEY_BAR = 31011;
    static constexpr std::int16_t KEY_SEARCH = 31012;
    static constexpr std::int16_t KEY_CONTINUE = 31013;

    explicit TrvFirstStDlgC(TrvApplC* application);
    ~TrvFirstStDlgC() override;

    bool isUsable() const override;
    void activate() override;

    // The job's first result's station and target, and the azimuth.
    void loadDefaults();

protected:
    bool stepList(std::int16_t listId, bool forward) override;
    CommandC* onEscape() override;
    void onGo(CommandC*& command) override;

private:
    void stepJob(bool forward);

    SelectionListAdgC m_jobList;
    std::vector<std::string> m_jobs;
    int m_jobAt;
};
