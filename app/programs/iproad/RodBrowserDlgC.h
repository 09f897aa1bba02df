#pragma once
#include <cstddef>
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/programs/iproad/RodDataDlgC.h"

class FSIpRoadIteratorC;
class FSItemIteratorC;
class SelectionListAdgC;
struct FSRecordRefT;

// The record lists of the program (principal points, stake results,
// cross-section points): loaded on the first activation from the last
// record of the job, stepped through with left and right on the list
// (wrapping), the shown record deleted behind the question.
class RodBrowserDlgC : public RodDataDlgC
{
public:
    ~RodBrowserDlgC() override;

    void activate() override;
    // The last record of the job that loads; false (fields cleared, counter
    // "-/-") when there is none.
    bool showLastRecord();
    // Left (-1) or right (+1): the next record that loads.
    void step(int direction);
    // Behind the delete question; the no-data box when nothing is shown.
    void deleteShownRecord();
    // Behind the delete question: every record of the job that loads, in
    // one transaction (none deleted when one deletion fails); no box after.
    void deleteAllRecords();

    const FixStringT& getCounterText() const { return m_counterText; }
    const FixStringT& getNameText() const { return m_nameText; }

protected:
    RodBrowserDlgC(std::int16_t dialogId, FSIpRoadIteratorC& records, std::uint8_t itemType, std::size_t counterLimit);
    // Records of another iterator: the dialog opens them (openRecords).
    RodBrowserDlgC(std::int16_t dialogId, FSItemIteratorC& records, std::uint8_t itemType, std::size_t counterLimit);
    // Opens the records of the job from the first; the road records' own
    // open by default.
    virtual bool openRecords(const char* job);
    // Loads the record and copies its values into the shown ones (the name
    // text included); false when it does not load.
    virtual bool showRecord(const FSRecordRefT& ref) = 0;
    virtual void clearShown() = 0;
    // The list whose left and right step.
    virtual SelectionListAdgC* list() const = 0;
    void onKey(EventC* event, CommandC*& command) override;
    void updateCounter();

    FixStringT m_jobName;
    FixStringT m_counterText;
    FixStringT m_nameText;

private:
    FSItemIteratorC& m_records;
    FSIpRoadIteratorC* m_roadRecords;
    std::uint8_t m_itemType;
    std::size_t m_counterLimit;
    bool m_loaded;
};
