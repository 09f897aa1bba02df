#pragma once
#include <cstdint>
#include <vector>

#include "app/framework/FixStringT.h"
#include "app/framework/UserApplicationC.h"
#include "app/online/PoolRestoreListC.h"
#include "app/storage/FSCodelistC.h"
#include "app/storage/FSRecordRefT.h"
#include "app/storage/FSUserIteratorC.h"

class DialogAdgC;
class FSFieldbookItemC;

// The data manager: hosts the measurement selection, the record viewers and
// the data-transfer dialogs. It owns the list of records the viewers walk,
// decides which viewer shows the current record, and keeps what its dialogs
// share: the chosen job and filters, the remembered record, the selected
// fixed point and the code-list entry under edit. The start page chooses the
// first dialog.
class DamApplC : public UserApplicationC
{
public:
    static constexpr std::int16_t PAGE_TRANSFER = 0;
    static constexpr std::int16_t PAGE_SELECTION = 7200;
    static constexpr std::int16_t PAGE_DELETE_DATA = 7700;
    static constexpr std::int16_t PAGE_MENU = 7880;
    static constexpr std::int16_t PAGE_BACKUP_EXPORT = 14590;
    static constexpr std::int16_t PAGE_BACKUP_RESTORE = 14750;
    static constexpr TEXT_ID ALL_JOBS_TEXT = 2;
    static constexpr int NAME_SIZE = 57;

    explicit DamApplC(std::int16_t startPage);
    ~DamApplC() override;
    DamApplC(const DamApplC&) = delete;
    DamApplC& operator=(const DamApplC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    bool start() override;
    bool stop() override;
    virtual bool hasTopDialog() const { return getTopDialog() != nullptr; }

    // A new first dialog of the start page, or null when nothing provides it.
    DialogAdgC* createStartDialog();
    // Makes the first dialog now, for the first start; false when nothing
    // provides it (the application is then not started).
    bool prepareStart();

    // The record list and the viewers (every operation that yields a command
    // deletes one already in the slot before it stores its own).
    bool openRecordList(bool restore);
    bool showCurrentRecord(CommandC*& command);
    bool stepToMatchingRecord(CommandC*& command, bool backwards);
    // After records were deleted: the list without their rows, standing
    // where the next step forwards shows the record after them; false when
    // no record is left.
    bool carryOnAfterDelete(const std::vector<FSRecordRefT>& gone);
    // Before a deletion: the list reads its entries next to the current
    // record, where the rows deleted with it are to be found afterwards.
    void prepareDelete();
    bool showMeasurementByRef(CommandC*& command, std::int32_t key);
    bool isPointIdUsedElsewhere(const char* pointId);
    // Deletes a command of these operations that is not run, with the viewer
    // a dialog command carries (the command does not own it).
    static void discardCommand(CommandC*& command);

    void setSingleStep(bool on) { m_singleStep = on; }
    bool isSingleStep() const { return m_singleStep; }
    std::int16_t getStartPage() const { return m_startPage; }
    const FSRecordRefT& getSelectedFixedPoint() const { return m_selectedFixedPoint; }
    void setSelectedFixedPoint(const FSRecordRefT& ref) { m_selectedFixedPoint = ref; }
    void clearSelectedFixedPoint() { m_selectedFixedPoint = FSRecordRefT::empty(); }
    PoolRestoreListC& getLayoutEntries() { return m_layoutEntries; }
    // The job and id filter of the fixed-point dialogs.
    const char* getFixedPointJobName() const { return m_fixJobName; }
    const FixStringT& getFixedPointJobText() const { return m_fixJobText; }
    void setFixedPointJob(const FixStringT& name);
    const char* getFixedPointIdFilter() const { return m_fixIdFilter; }
    void setFixedPointIdFilter(const FixStringT& filter);
    // The fixed-point list showed all jobs when it was left for the find
    // dialog or an editor.
    bool isFixedPointAllJobs() const { return m_fixAllJobs; }
    void setFixedPointAllJobs(bool on) { m_fixAllJobs = on; }

    // The selection the selection and search dialogs write.
    const char* getJobName() const { return m_jobName; }
    void setJobName(const FixStringT& name);
    bool isAllJobs() const { return m_allJobs; }
    void setAllJobs(bool on) { m_allJobs = on; }
    const char* getStationFilter() const { return m_stationFilter; }
    void setStationFilter(const FixStringT& filter);
    const char* getPointFilter() const { return m_pointFilter; }
    void setPointFilter(const FixStringT& filter);
    bool isForward() const { return m_forward; }
    void setForward(bool on) { m_forward = on; }
    bool isListReady() const { return m_listReady; }
    FSUserIteratorC& getRecordList() { return m_records; }
    const FSRecordRefT& getRememberedRecord() const { return m_remembered; }
    // True when the record's station passes the station filter.
    bool passesStationFilter(const FSRecordRefT& ref);
    bool passesStationFilter(FSFieldbookItemC& record);

    // The code-list entry under edit.
    void resetCode();
    bool loadCodeByName(const char* name, bool resetWhenNew);
    bool loadCode(const FSRecordRefT& ref);
    void setCodeText(const char* text);
    void setCodeExists(std::int16_t flag) { m_codeExists = flag; }
    std::int16_t getCodeExists() const { return m_codeExists; }
    // Stores the entry under edit (an old entry of its code replaced), with
    // newCodeList first the name record of a new code list under that name:
    // one transaction, all or nothing (memory box, false).
    bool saveCode(const char* newCodeList = nullptr);
    FSCodelistC& getCode() { return m_code; }

    // Opens a dialog the transfer or the second half of the data manager
    // provides in place of the current one; without it the "not available"
    // box and no command.
    void replaceByProvided(DialogAdgC* dialog, TEXT_ID name, CommandC*& command);

private:
    void onKey(std::int32_t key, CommandC*& command);
    void onDeviceMessage(std::int32_t code, CommandC*& command);
    bool isEscapeDialog(std::int16_t dialogId) const;
    // Stands where a plain open leaves the list.
    bool standAtStart();
    // The list holds the chosen job only (not all jobs).
    bool listsOneJob() const;

    char m_fixJobName[NAME_SIZE];
    char m_fixIdFilter[NAME_SIZE];
    FixStringT m_fixJobText;
    bool m_fixAllJobs;
    bool m_allJobs;
    char m_jobName[NAME_SIZE];
    char m_stationFilter[NAME_SIZE];
    char m_pointFilter[NAME_SIZE];
    bool m_forward;
    FSUserIteratorC m_records;
    bool m_listReady;
    FSRecordRefT m_remembered;
    FSRecordRefT m_selectedFixedPoint;
    FSCodelistC m_code;
    std::int16_t m_codeExists;
    std::int16_t m_startPage;
    bool m_notStarted;
    bool m_singleStep;
    PoolRestoreListC m_layoutEntries;
    DialogAdgC* m_prepared;
};
