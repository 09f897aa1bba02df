#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/framework/EventTimerT.h"
#include "app/framework/FixStringT.h"
#include "app/framework/ScreenSaverDisableLockC.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/storage/FSJobIteratorC.h"

class DamApplC;
class FixC;
class IdexFileExportC;
class JobMeasC;
class ProgressBarAdgC;
class SoftkeysAdgC;
class StringAdgC;
class TitleStringAdgC;
class XMLExportUSBC;
namespace ACI
{
class AsciiExportC;
}

// The export status dialog (14590): writes the measurements, the fixed
// points or both of one job or of every job into files of the chosen folder,
// in the selected output format, and shows how far it got. Each job goes
// into "\data.tmp" of the export memory first and is copied onto its file
// once complete, so a file is only ever replaced by a whole one. The export
// runs inside the first activation and holds the event loop; between
// batches of steps it redraws and looks once at the device messages, keys
// and taps, so the stick's removal and the stop softkey end it. The
// dialog's own timer then reports the outcome.
class DamExpStatusDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 14590;
    static constexpr std::int16_t TITLE_LINE = 14591;
    static constexpr std::int16_t JOB_LINE = 14592;
    static constexpr std::int16_t PATH_LINE = 14593;
    static constexpr std::int16_t PROGRESS_BAR = 14594;
    static constexpr std::int16_t SOFTKEYS = 14595;
    static constexpr std::int16_t SOFTKEY_STOP = 14596;
    static constexpr TEXT_ID TITLE_TEXT = 14590;
    static constexpr TEXT_ID MEASUREMENTS_TEXT = 7941;
    static constexpr TEXT_ID FIXED_POINTS_TEXT = 7942;
    static constexpr TEXT_ID BOTH_TEXT = 7943;
    static constexpr unsigned short STATUS_DATA_KIND = 306;
    static constexpr unsigned short STATUS_TRANSFER_IDLE = 108;
    static constexpr unsigned short STATUS_HZ_DIRECTION = 171;
    static constexpr unsigned short VALUE_JOB_NAME = 913;
    static constexpr std::int32_t TIMER_MS = 50;
    static constexpr int STEPS_PER_BATCH = 25;
    static constexpr int ATTACH_LIMIT_ALL_JOBS = 2;
    static constexpr std::size_t FILE_NAME_LIMIT = 21;
    static constexpr std::size_t SHOWN_PATH_LIMIT = 32;

    enum DataKindT : std::int16_t
    {
        DATA_MEASUREMENTS = 0,
        DATA_FIXED_POINTS = 1,
        DATA_BOTH = 2,
    };
    enum FormatT : std::int32_t
    {
        FORMAT_GSI = 0,
        FORMAT_IDEX = 1,
        FORMAT_LANDXML = 2,
        FORMAT_ASCII = 3,
    };
    enum OverwriteT : std::int32_t
    {
        OVERWRITE_CANCEL = 0,
        OVERWRITE_THIS = 1,
        OVERWRITE_ALL = 2,
        OVERWRITE_SKIP = 3,
    };
    // The transfer failures; showTransferError shows their boxes.
    enum ErrorT : std::int32_t
    {
        ERROR_NONE = 0,
        ERROR_CANCELLED = 1,
        ERROR_STOPPED = 2,
        ERROR_WRITE = 3,
        ERROR_NO_ACCESS = 4,
        ERROR_JOB_START = 5,
        ERROR_INSTRUMENT_FULL = 6,
        ERROR_NO_SPACE = 7,
        ERROR_READ = 8,
        ERROR_STICK_FULL = 9,
        ERROR_STICK_MISSING = 10,
        ERROR_UNEXPECTED_STEP = 11,
    };

    // extension and baseName: the target file's, from the export dialog.
    DamExpStatusDlgC(DamApplC& application, bool allJobs, const char16_t* extension, const char16_t* baseName);
    ~DamExpStatusDlgC() override;
    DamExpStatusDlgC(const DamExpStatusDlgC&) = delete;
    DamExpStatusDlgC& operator=(const DamExpStatusDlgC&) = delete;

    void activate() override;
    void deactivate() override;
    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    // The box of a transfer failure code; 1 only when the box of a full
    // instrument memory is answered with 1. Codes outside 1 to 11 show
    // nothing. The import and export dialogs of the data transfer share it.
    static std::int32_t showTransferError(std::int32_t errorCode);
    // A path cut from the front, folder by folder, to at most 32 characters
    // for a line of the display.
    static std::u16string shortenPathForDisplay(const std::u16string& path);
    // The job name as it may stand in a file name: path separators, "..",
    // ":" and control characters become "_", so the file stays in its folder.
    static std::string fileNameOfJob(const char* jobName);

    std::int32_t getErrorCode() const { return m_errorCode; }
    bool isDone() const { return m_done; }
    float getProgress() const { return m_progress; }
    std::int32_t getGrandTotal() const { return m_grandTotal; }
    std::int16_t getDataKind() const { return m_dataKind; }
    std::int32_t getFormat() const { return m_format; }
    std::int32_t getOverwriteMode() const { return m_overwriteMode; }
    const FixStringT& getTitle() const { return m_title; }
    const FixStringT& getJobText() const { return m_jobText; }
    const FixStringT& getPathText() const { return m_pathText; }
    const std::u16string& getTargetPath() const { return m_targetPath; }
    const std::u16string& getTemporaryPath() const { return m_temporaryPath; }
    const EventTimerT& getTimer() const { return m_timer; }
    // The outcome on the timer: the box, then another export or the end.
    CommandC* reportOutcome();

protected:
    // Once after every batch, with the display redrawn (a test looks at it).
    virtual void onBatchShown() {}
    // One step of the exporter of the running kind: its own result codes.
    virtual short stepExporter();
    // The job start of JobMeasC or FixC; true when the job can be written.
    virtual bool startJobExporter();

private:
    enum ExporterT : std::int32_t
    {
        EXPORTER_NONE = 0,
        EXPORTER_IDEX,
        EXPORTER_LANDXML,
        EXPORTER_ASCII,
        EXPORTER_MEASUREMENTS,
        EXPORTER_FIXED_POINTS,
    };

    bool exportingMeasurements() const;
    void runExport();
    void computeGrandTotal();
    std::int32_t totalOfJob(const char* jobName) const;
    // Step 4: the first job of the running kind; false when nothing starts.
    bool startExport();
    // The job's file name; its question when the file exists. False when the
    // job is skipped (mode 3) or the export cancelled (error code 1).
    bool prepareTarget(const char* jobName);
    bool hasContent(const char* jobName) const;
    // The next job of an all-jobs walk that has content of the running
    // kind; false when none is left.
    bool moveToNextJob();
    void createExporter(const char* jobName);
    // The exporter of the job, the output set to the temporary file, its
    // start and first step.
    void openJob(const char* jobName);
    void deleteExporters();
    void runBatches();
    void step();
    void completeJob();
    void pollDevice();
    void redraw();
    void showJobName(const char* jobName);
    std::int32_t progressCount();
    void finishKind();
    void setError(std::int32_t code);
    bool closeOutputFile();

    DamApplC& m_application;
    bool m_allJobs;
    std::u16string m_extension;
    std::u16string m_baseName;
    std::int16_t m_dataKind;
    std::int32_t m_format;
    bool m_measurementsFirst;
    char m_jobName[17];
    char m_firstJobName[17];
    std::u16string m_targetFolder;
    std::u16string m_targetPath;
    std::u16string m_temporaryPath;
    FixStringT m_title;
    FixStringT m_jobText;
    FixStringT m_pathText;
    FixStringT m_titleShown;
    FixStringT m_jobShown;
    FixStringT m_pathShown;
    TitleStringAdgC* m_titleLine;
    StringAdgC* m_jobLine;
    StringAdgC* m_pathLine;
    ProgressBarAdgC* m_progressBar;
    SoftkeysAdgC* m_softkeys;
    UserCmdC m_softkeyCommand;
    FSJobIteratorC m_jobs;
    std::unique_ptr<IdexFileExportC> m_idex;
    std::unique_ptr<XMLExportUSBC> m_landXml;
    std::unique_ptr<ACI::AsciiExportC> m_ascii;
    ExporterT m_running;
    std::int32_t m_overwriteMode;
    std::int32_t m_errorCode;
    bool m_done;
    bool m_firstActivation;
    bool m_measurementsExported;
    bool m_fixedPointsExported;
    bool m_jobOpen;
    bool m_attachLimitLowered;
    // The export runs (inside the first activation).
    bool m_exporting;
    bool m_reported;
    std::int32_t m_grandTotal;
    std::int32_t m_exportedCount;
    float m_progress;
    EventTimerT m_timer;
    ScreenSaverDisableLockC m_screenSaverLock;
    char m_savedJobName[64];
    short m_savedHzDirection;
};
