#pragma once
#include <cstdint>
#include <memory>

#include "app/framework/EventTimerT.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/storage/FSJobIteratorC.h"

class DamApplC;
class IdexWriterC;
class ProgressBarAdgC;
class SoftkeysAdgC;
class StringAdgC;
class TitleStringAdgC;

// The serial export status (14730): sends the measurements, the fixed
// points or both of one job or of every job over the serial line in the
// selected format, every line answered by the peer's "?", and shows the job
// and the progress. The transfer runs inside the first activation; the
// dialog's timer then shows the outcome and closes it.
class DamExpSerStsDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 14730;
    static constexpr std::int16_t TITLE_LINE = 14731;
    static constexpr std::int16_t JOB_LINE = 14732;
    static constexpr std::int16_t PROGRESS_BAR = 14733;
    static constexpr std::int16_t SOFTKEYS = 14734;
    static constexpr std::int16_t SOFTKEY_CANCEL = 14735;
    static constexpr TEXT_ID MEASUREMENTS_TEXT = 7941;
    static constexpr TEXT_ID FIXED_POINTS_TEXT = 7942;
    static constexpr TEXT_ID BOTH_TEXT = 7943;
    static constexpr unsigned short STATUS_DATA_KIND = 306;
    static constexpr unsigned short STATUS_TRANSFER_IDLE = 108;
    static constexpr unsigned short VALUE_JOB_NAME = 913;
    static constexpr unsigned short STATUS_INTERFACE = 72;
    static constexpr unsigned short STATUS_BLUETOOTH_ON = 74;
    static constexpr unsigned short STATUS_WIFI_ON = 127;
    static constexpr short INTERFACE_CABLE = 1;
    static constexpr short INTERFACE_WIFI = 2;
    static constexpr std::int32_t TIMER_MS = 50;
    static constexpr int ATTACH_LIMIT_ALL_JOBS = 2;

    enum KindT : std::int16_t
    {
        KIND_MEASUREMENTS = 0,
        KIND_FIXED_POINTS = 1,
        KIND_BOTH = 2,
    };

    DamExpSerStsDlgC(DamApplC& application, bool allJobs);
    ~DamExpSerStsDlgC() override;
    DamExpSerStsDlgC(const DamExpSerStsDlgC&) = delete;
    DamExpSerStsDlgC& operator=(const DamExpSerStsDlgC&) = delete;

    void activate() override;
    void deactivate() override;
    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    void countRecords();
    void prepareMeasurements();
    void prepareFixedPoints();
    void measurementStep();
    void fixedPointStep();
    bool nextMeasurementJob();
    bool nextFixedPointJob();
    void runSteps();
    CommandC* onEndTimer();
    void abort(CommandC*& command);

    bool isDone() const { return m_done; }
    bool isAborted() const { return m_aborted; }
    bool isFailed() const { return m_failed; }
    float getProgress() const { return m_progress; }
    std::int32_t getTotal() const { return m_total; }
    std::int16_t getDataKind() const { return m_kind; }
    std::int32_t getFormat() const { return m_format; }
    const FixStringT& getTitle() const { return m_title; }
    const FixStringT& getJobText() const { return m_jobText; }
    const EventTimerT& getTimer() const { return m_timer; }
    // The most job files attached at once while the transfer ran.
    int getMostAttached() const { return m_mostAttached; }

protected:
    // After each redraw of the loop (a test looks at the screen there).
    virtual void onShown() {}

private:
    bool sendingMeasurements() const;
    // The exporter of the running part for the job; false when it cannot start.
    bool createExporter(const char* jobName, bool firstJob);
    bool startExporter();
    short stepExporter();
    std::int32_t exporterPosition();
    bool exporterAtLast();
    void deleteExporters();
    bool hasContent(const char* jobName) const;
    bool positionOnJob(const char* jobName);
    bool nextJob();
    void prepare();
    void jobStep();
    void idexStep();
    // The job is complete: its end line, the count, the next job; false
    // when the step ends here.
    bool completeJob(bool endLine);
    void fail();
    // The chosen interface made the current channel; false (the failure
    // kind set) when its radio is off.
    bool takeInterface();
    void showJob(const char* jobName);
    void noteAttached();

    DamApplC& m_application;
    bool m_allJobs;
    std::int16_t m_kind;
    bool m_bothPending;
    std::int32_t m_format;
    char m_jobName[17];
    char m_firstJobName[17];
    FSJobIteratorC m_jobs;
    int m_jobCount;
    std::unique_ptr<IdexWriterC> m_idex;
    std::int32_t m_finished;
    std::int32_t m_total;
    short m_lastResult;
    bool m_done;
    bool m_aborted;
    bool m_failed;
    std::int32_t m_failKind;
    bool m_firstActivation;
    bool m_running;
    bool m_ended;
    bool m_attachLowered;
    int m_mostAttached;
    float m_progress;
    FixStringT m_title;
    FixStringT m_jobText;
    FixStringT m_titleShown;
    FixStringT m_jobShown;
    TitleStringAdgC* m_titleLine;
    StringAdgC* m_jobLine;
    ProgressBarAdgC* m_progressBar;
    SoftkeysAdgC* m_softkeys;
    UserCmdC m_softkeyCommand;
    EventTimerT m_timer;
    char m_savedJobName[64];
};
