#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/storage/FSJobIteratorC.h"

class DamApplC;
class KeyEvtC;
class PointNoAdgC;
class SelectionListAdgC;
class SoftkeysAdgC;

// The measurement selection of the data manager (dialog 7200): which job (or
// all jobs, the entry between the last and the first job), which station
// and point ids, and the order of the walk. Show opens the viewer of the
// first record that fits; search opens the point-id search.
class DamEvd31DlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 7200;
    static constexpr std::int16_t JOB_LINE = 7201;
    static constexpr std::int16_t STATION_LINE = 7202;
    static constexpr std::int16_t POINT_LINE = 7203;
    static constexpr std::int16_t ORDER_LIST = 7204;
    static constexpr std::int16_t SOFTKEYS = 7205;
    static constexpr std::int16_t SOFTKEY_SHOW = 7206;
    static constexpr std::int16_t SOFTKEY_SEARCH = 7207;
    static constexpr std::int16_t SOFTKEY_MAIN_MENU = 7208;
    static constexpr TEXT_ID FORWARD_TEXT = 7896;
    static constexpr TEXT_ID BACKWARD_TEXT = 7897;

    explicit DamEvd31DlgC(DamApplC& application);
    ~DamEvd31DlgC() override;
    DamEvd31DlgC(const DamEvd31DlgC&) = delete;
    DamEvd31DlgC& operator=(const DamEvd31DlgC&) = delete;

    void activate() override;
    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    const FixStringT& getJobText() const { return m_jobText; }
    // The two patterns as the operator typed them.
    FixStringT& getStationText() { return m_stationText; }
    FixStringT& getPointText() { return m_pointText; }
    bool isAllJobsShown() const { return m_allJobs; }
    SelectionListAdgC& getOrderList() const { return *m_orderList; }
    // The job line's step (Left: backwards), as the arrow keys do it.
    void stepJob(bool backwards);
    // The show softkey: the command that opens the first viewer, or a no-op
    // after the no-data box.
    void showFirstRecord(CommandC*& command);

private:
    // Copies the selection into the application.
    void copySelection();
    void showCurrentJobName();

    FixStringT m_jobText;
    FixStringT m_pointText;
    FixStringT m_stationText;
    UserCmdC m_jobCommand;
    UserCmdC m_orderCommand;
    UserCmdC m_softkeyCommand;
    SelectionListAdgC* m_jobLine;
    SelectionListAdgC* m_orderList;
    PointNoAdgC* m_pointLine;
    PointNoAdgC* m_stationLine;
    SoftkeysAdgC* m_softkeys;
    FSJobIteratorC m_jobs;
    DamApplC& m_application;
    bool m_activated;
    bool m_allJobs;
};
