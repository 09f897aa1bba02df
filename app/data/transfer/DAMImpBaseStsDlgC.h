#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/data/transfer/ImportStatusDlgC.h"
#include "app/framework/DevFacade.h"
#include "app/exchange/fixpoints/ImportConflict.h"
#include "app/services/IndividualMsgBoxC.h"

class ImportTransactionC;

// The import status dialog (14740) of the imports that read a file of the
// stick into a measurement or fixed-point job: the target job created for
// the import (or, with append, the existing one made current), the source
// opened, the run in batches with one transaction each, the point-id
// question, and the finish. A job created for the import is named in system
// text 1011 while the import can leave it half filled, and the text reaches
// the pool file at once, so the clean-up at the next start deletes it after
// a crash; an append import never names the operator's job there.
class DAMImpBaseStsDlgC : public ImportStatusDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 14740;
    static constexpr std::int16_t SOFTKEY_ABORT = 14745;
    static constexpr std::int16_t POINT_ID_BOX = 15250;
    static constexpr unsigned short TEXT_IMPORTED_JOB = 1011;
    static constexpr unsigned short VALUE_JOB_NAME = 913;
    static constexpr unsigned short VALUE_CREATOR = 914;
    static constexpr std::uint8_t CORRECTIONS_PROGRAM_CODE = 100;
    // A point import commits at the end of a batch of lines once more than
    // COMMIT_THRESHOLD points were stored since its last commit and at
    // least COMMIT_INTERVAL_MS went by: each commit syncs the job file (a
    // commit every 500 points made the sync most of an import's time), and
    // a crash loses no more than the points after the last commit.
    static constexpr std::uint32_t COMMIT_THRESHOLD = 499;
    static constexpr std::uint32_t COMMIT_INTERVAL_MS = 1000;

    ~DAMImpBaseStsDlgC() override;

    // The box of a file the stick reads that gives nothing to import: the
    // title, the file's name, why (two lines), the line of the cause (the
    // line left blank when 0; with refused points, how many were refused
    // and the first one's line) and that nothing is imported (left out
    // where an append kept batches: the box of the points kept follows).
    class FileFaultBoxC : public IndividualMsgBoxC
    {
    public:
        FileFaultBoxC(TEXT_ID title, const std::u16string& file, TEXT_ID cause1, TEXT_ID cause2, std::uint32_t line,
                      bool nothingImported = true, std::uint32_t refused = 0);
    };
    static constexpr TEXT_ID TEXT_FILE_NOT_IMPORTED = 23796;

    bool isAppend() const { return m_append; }
    std::uint32_t getCount() const { return m_count; }
    // Nothing of this import stayed in the job (no batch of an append was
    // committed before the failure).
    bool keptNothing() const { return m_kept == 0; }
    const char* getJobName() const { return m_targetName; }

    // The box answer of the point-id question as the next conflict mode.
    static std::int32_t conflictModeOfAnswer(std::int32_t answer);
    // The point-id question (15250) for the id; the next conflict mode.
    static std::int32_t askPointIdConflict(const char* pointId);

    // The job of the job name created (a measurement job with its
    // corrections record of program code 100) and made current; false when
    // the name is empty or it cannot be created.
    bool createTargetJob();
    // System text 1011 emptied, in the pool file at once.
    void clearImportMarker();

protected:
    DAMImpBaseStsDlgC(const char* jobName, bool append);

    // The whole source read into the job; sets done and the count, or the
    // state. Does nothing when the state is set already.
    virtual void runImport() = 0;

    void runFirst() override;
    CommandC* finish() override;

    // The conflict mode an import starts with.
    std::int32_t initialConflictMode() const { return m_append ? IMPORT_ASK : IMPORT_NO_CHECK; }
    // After a batch: the commit of the subclass's rule (state 6 when it
    // failed or the memory is full), the poll, the progress and the redraw.
    void commitBatch();
    void endBatch(bool commit);
    // The rule above for the points stored since the last commit.
    bool commitDue(std::uint32_t pointsSinceCommit) const;
    void setCount(std::uint32_t count) { m_count = count; }
    // The points read and refused (a value missing, unreadable or out of
    // range, a line too long), and the line of the first: the done box
    // tells of them.
    void setRefused(std::uint32_t refused, std::uint32_t firstLine)
    {
        m_refused = refused;
        m_firstRefusedLine = firstLine;
    }
    // The points stored so far, before each endBatch: what a commit of the
    // batch keeps, told by the failure box of an append that fails later.
    void noteStored(std::uint32_t stored) { m_stored = stored; }
    // The last commit at the finish; false when it failed.
    virtual bool commitTransaction();
    // The box of a failed import (the job rolled back); its answer. A file
    // of which every point was refused is named with the count and the
    // first refused line; other states show their box.
    virtual std::int32_t showFailureBox(std::int32_t state);
    // The failure box names the file and the cause of the state (a
    // subclass's own box, or every point refused): an append that kept
    // batches shows it before the box of the points kept.
    virtual bool hasFaultCause(std::int32_t state) const;

private:
    void setImportMarker();
    CommandC* finishSuccess();
    CommandC* finishFailure();

    std::unique_ptr<ImportTransactionC> m_transaction;
    std::uint32_t m_count;
    std::uint32_t m_refused = 0;
    std::uint32_t m_firstRefusedLine = 0;
    std::uint32_t m_stored = 0;
    std::uint32_t m_kept = 0;
    bool m_append;
    bool m_markerSet;
    // The current job before the import made its own current: it is current
    // again when a failed import deletes the job it made.
    char m_previousJob[DEV_SYS_TEXT_SIZE];
    // The tick of the last commit (or of the transaction's begin).
    std::uint32_t m_lastCommitTick;
};
