#pragma once
#include <cstdint>

#include "app/framework/CoordPointC.h"
#include "app/framework/FixStringT.h"
#include "app/storage/FSRecordRefT.h"

class FSFieldbookItemC;

// The records of the coordinate-geometry tasks, shared by the COGO program
// and the offsets program's plane method (both record under program code
// 125, sub-id 0): the common fields, the one write of a task's record, the
// exact fixed-point lookup and the transaction that records a task's entry,
// its computed points as fixed points and its result record together.

constexpr std::uint8_t COGO_PROGRAM_CODE = 125;
// Narrow buffers for ids and texts (cut to the records' 16 characters).
constexpr std::size_t COGO_NARROW_SIZE = 64;

// The narrow form of an id or text, cut to 16 characters.
void cogoNarrow(const FixStringT& text, char (&out)[COGO_NARROW_SIZE]);
// The same, held for one statement: record.setPointId(CogoNarrowT(id).text).
struct CogoNarrowT
{
    explicit CogoNarrowT(const FixStringT& value) { cogoNarrow(value, text); }
    char text[COGO_NARROW_SIZE] = {};
};
// Time stamp of now, program code 125, sub-id 0, no flag, the current job.
void cogoStampRecord(FSFieldbookItemC& record);
// An entry record alone: nothing while records go to the serial interface
// (true); else stamped and stored, a failed write shown (memory box) and
// false. A task's record goes through cogoRecordTask.
bool cogoStoreEntry(FSFieldbookItemC& record);
// The one write of a task's record (entry or result) inside the
// transaction its caller holds: stamped and stored, nothing committed and
// no box (the transaction's owner shows it after its rollback); false when
// the write failed.
bool cogoWriteRecord(FSFieldbookItemC& record);
// An unflagged fixed point of the current job with exactly this id ("*" is
// a character here, never a wildcard); its reference out. The job name read
// goes to jobName when given.
bool cogoFindFixedPoint(const FixStringT& pointId, FSRecordRefT& found, FixStringT* jobName);

// A computed point recorded as a fixed point without height.
struct CogoFixedPointT
{
    const FixStringT* id;
    double east;
    double north;
    // The fixed point's code (8-bit text, may be empty).
    const char* code;
};

// A task's own records as the transaction of cogoWriteTask writes them:
// each writes its record (cogoWriteRecord) and commits nothing; false when
// the write failed.
class CogoTaskRecordsIC
{
public:
    virtual ~CogoTaskRecordsIC() = default;
    // The entry; true for a task without one.
    virtual bool storeEntry() = 0;
    // The result record (its points are the transaction's).
    virtual bool storeResult() = 0;
};

// The whole record of a task, one key press: the entry, the points as fixed
// points and the result record, all or nothing. An id that cannot be stored
// (empty or with "*") is refused with its box before anything is asked.
// While records go to the serial interface nothing is asked, deleted or
// written (true). An existing fixed point of an id is replaced only when the
// operator agrees; every question is asked before anything is written, so a
// declined one leaves the job as it was (false). The entry, the old point's
// delete, the new points and the result run in one storage transaction
// (beginJobAction), so a failed write or a cut between two of them leaves
// none of them and keeps the old point (memory box, false).
bool cogoRecordTask(CogoTaskRecordsIC& records, const CogoFixedPointT* points, int count);
// Its questions, before anything is written: the ids checked, the existing
// fixed points of the ids (replaced, invalid for none) found and agreed to.
// False when refused or declined. Nothing is asked while records go to the
// serial interface.
bool cogoAskResult(const CogoFixedPointT* points, int count, FSRecordRefT* replaced);
// Its write once the operator agreed, in one storage transaction: the entry,
// the replaced fixed points' delete, the points (recordFixedPoint) and the
// result record; a failed write or commit rolls back (memory box, false).
bool cogoWriteTask(CogoTaskRecordsIC& records, const CogoFixedPointT* points, const FSRecordRefT* replaced,
                   int count);

// The plane task's entry (the four ids and its label) and result record
// (the foot and the distance under the result id), each written as
// cogoWriteRecord writes: inside the caller's transaction, nothing
// committed. The COGO program's plane task and the offsets program's plane
// method both record through them.
bool cogoWritePlaneOffsetEntry(const FixStringT& id1, const FixStringT& id2, const FixStringT& id3,
                               const FixStringT& id4);
bool cogoWritePlaneOffsetResult(const FixStringT& resultId, const CoordPointC& foot, double distance);
// The plane method's whole record, entry, fixed point (at point 4's plan
// position, without height) and result, as cogoRecordTask records it.
bool cogoRecordPlaneOffset(const FixStringT& id1, const FixStringT& id2, const FixStringT& id3, const FixStringT& id4,
                           const FixStringT& resultId, const CoordPointC& point4,
                           const CoordPointC& foot, double distance);
