#pragma once
#include <cstdint>

#include "app/data/PseIteratorC.h"
#include "app/framework/FixStringT.h"
#include "app/storage/FSRecordRefT.h"

class CommandC;

// Finds a point by its id in the job, or lets the operator pick one in the
// point-search application, and remembers which record was taken. The
// search application works on this object's id, point kind, taken
// reference, taken flag and iterator.
class PointLookupC
{
public:
    // Kinds of the found point: from the job's search, and as the point
    // search answers (6 fixed point, 7 mining fixed point).
    enum PointKindT : std::int32_t
    {
        KIND_NONE = 0,
        KIND_MEASUREMENT = 2,
        KIND_STATION = 3,
        KIND_HIDDEN_POINT = 4,
        KIND_FIXED = 5,
        KIND_SEARCH_FIXED = 6,
        KIND_SEARCH_MINING_FIXED = 7,
    };
    // Filter kinds 0 to 4: the item-type masks 41, 43, 61, 63, 48.
    static std::uint32_t filterMask(std::int32_t filterKind);

    PointLookupC();

    // The point of the id in the job the point search remembers, else in
    // the current job; true when one was found.
    bool searchById(const FixStringT& pointId, std::int32_t filterKind);
    // The last usable point among the results of the last search.
    bool findPoint();
    // Turns the caller's command into the start of the point search (the
    // caller's ApplCmdC, or a new one); without a point search the box that
    // says it is not available and a no-operation command. A program code other than the one
    // remembered clears the remembered search text and search job.
    void startSearch(CommandC*& command, const FixStringT& pointId, std::uint8_t programCode, bool checkFlag,
                     std::int32_t filterKind, bool taken, bool allJobs);
    // The same from a dialog that asks for its first dialog: 8315, 8330 and
    // 8370 set the taken flag.
    void startSearchFromDialog(CommandC*& command, const FixStringT& pointId, std::uint8_t programCode,
                               bool checkFlag, std::int32_t filterKind, std::int16_t dialogId, bool allJobs);
    // After the point search ended: the id out and the item type of what was
    // taken.
    void takeResult(FixStringT* pointId);
    // The reference of the found record after it loaded; key -1 when none.
    FSRecordRefT readFoundPoint();
    // Moves to the result of that key and sets the point kind.
    void selectByRecordId(std::int32_t key);
    // The item type of the next or previous result (wrapping); 0 without.
    std::uint8_t nextPoint();
    std::uint8_t previousPoint();
    void updateCount();

    const FixStringT& getPointId() const { return m_pointId; }
    std::int32_t getPointKind() const { return m_pointKind; }
    std::uint8_t getItemType() const { return m_itemType; }
    bool isTakenFromSearch() const { return m_taken != 0; }
    // The next found point is the iterator's again, not the one taken.
    void clearTakenFlag() { m_taken = 0; }
    std::int16_t getCount() const { return m_count; }
    const FSRecordRefT& getTakenRef() const { return m_takenRef; }
    bool isFound() const { return m_found != 0; }
    PseIteratorC& getIterator() { return m_iterator; }

private:
    void startPointSearch(CommandC*& command, const FixStringT& pointId, std::uint8_t programCode, bool checkFlag,
                          std::int32_t filterKind, std::int16_t startDialog, bool allJobs);
    static std::int32_t kindOfItemType(std::uint8_t itemType);

    FixStringT m_pointId;
    std::int32_t m_pointKind = KIND_NONE;
    std::uint8_t m_itemType = 0;
    std::uint8_t m_taken = 0;
    std::int16_t m_count = 0;
    FSRecordRefT m_takenRef;
    PseIteratorC m_iterator;
    std::uint8_t m_found = 0;
};
