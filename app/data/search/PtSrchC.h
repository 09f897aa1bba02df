#pragma once
#include <cstdint>
#include <string>

#include "app/framework/FixStringT.h"
#include "app/framework/UserApplicationC.h"
#include "app/storage/FSRecordRefT.h"

class DialogAdgC;
class PseIteratorC;

// The point search a field program starts above itself: it searches the
// job (or every job) for points of the caller's id, lets the operator choose
// one, and leaves the choice in the caller's variables (result word, record
// reference, point id, entered flag), which it only borrows.
class PtSrchC : public UserApplicationC
{
public:
    // What the caller's result word holds when the search has ended.
    enum ResultT : std::int32_t
    {
        RESULT_NONE = 0,
        RESULT_CHOSEN = 1,
        RESULT_MEASUREMENT = 2,
        RESULT_STATION = 3,
        RESULT_FIXED_POINT = 6,
        RESULT_MINING_FIXED_POINT = 7,
    };
    static constexpr std::int16_t DLG_LIST = 8300;
    static constexpr std::int16_t DLG_COORD_ENTRY = 8315;
    static constexpr std::int16_t DLG_HEIGHT_ENTRY = 8330;
    static constexpr std::int16_t DLG_JOB_SELECTION = 8370;
    static constexpr std::int16_t DLG_NOTHING_FOUND = 8385;
    static constexpr std::int16_t DLG_NO_JOBS = 8390;
    static constexpr TEXT_ID ALL_JOBS_TEXT = 2;

    // The list first, or the coordinate entry when the entered byte is set.
    PtSrchC(FixStringT* pointId, PseIteratorC* iterator, std::int32_t* result, FSRecordRefT* ref,
            std::uint8_t programCode, bool checkFlag, std::uint8_t* entered, bool allJobs);
    // The dialog of that id first (8315, 8330 and 8370 without a search).
    PtSrchC(FixStringT* pointId, PseIteratorC* iterator, std::int32_t* result, FSRecordRefT* ref,
            std::uint8_t programCode, bool checkFlag, std::int16_t startDialog, bool allJobs,
            std::uint8_t* entered);
    ~PtSrchC() override;
    PtSrchC(const PtSrchC&) = delete;
    PtSrchC& operator=(const PtSrchC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    bool start() override;
    bool stop() override;

    // Searches the job name's job (every job for the all-jobs text) for the
    // caller's id and answers the dialog to show: 8300, 8385 or 8390.
    std::int16_t runSearch();
    // The usable points of the iterator's result set.
    void countFoundPoints();
    // A new dialog of the search; null for an id it has none for.
    DialogAdgC* createDialog(std::int16_t dialogId);
    // An ApplCmdC that ends the search.
    static CommandC* endCommand();
    // The result word of an item type (0 for a type no search lists).
    static std::int32_t resultOfItemType(std::uint8_t itemType);

    // The job a point entered here goes to: the search's, the current job
    // for all jobs.
    FixStringT getEntryJobName() const;
    // The text as 8-bit characters (empty when it does not convert).
    static std::string narrow(const FixStringT& text);

    const FixStringT& getJobName() const { return m_jobName; }
    void setJobName(const FixStringT& name) { m_jobName.assign(name); }
    bool isAllJobs() const;
    FixStringT* getPointId() const { return m_pointId; }
    PseIteratorC* getIterator() const { return m_iterator; }
    std::int32_t* getResult() const { return m_result; }
    FSRecordRefT* getRecordRef() const { return m_ref; }
    std::uint8_t* getEntered() const { return m_entered; }
    std::int32_t getFoundCount() const { return m_foundCount; }
    std::uint8_t getProgramCode() const { return m_programCode; }
    bool getCheckFlag() const { return m_checkFlag != 0; }
    std::int16_t getStartDialog() const { return m_startDialog; }

private:
    void initSearchJob();
    void onKey(std::int32_t key, CommandC*& command);

    PseIteratorC* m_iterator;
    FixStringT m_jobName;
    std::int32_t* m_result;
    FixStringT* m_pointId;
    FSRecordRefT* m_ref;
    // 32-bit: a result set of 100,000 points counts right.
    std::int32_t m_foundCount;
    std::uint8_t m_programCode;
    std::uint8_t m_checkFlag;
    std::uint8_t* m_entered;
    std::int16_t m_startDialog;
    std::uint8_t m_allJobs;
};
