#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/storage/FSJobIteratorC.h"

class DamApplC;
class SelectionListAdgC;
class SoftkeysAdgC;
class StringAdgC;

// The delete-data dialog of the data manager (dialog 7700): the measurements,
// the fixed points or the whole of the job shown are deleted after a
// question. The kind of data chosen last (status 311) is offered again.
class DamInit1DlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 7700;
    static constexpr std::int16_t SCOPE_LIST = 7701;
    static constexpr std::int16_t JOB_LINE = 7702;
    static constexpr std::int16_t KIND_LIST = 7703;
    static constexpr std::int16_t NOTE_LINE = 7704;
    static constexpr std::int16_t SOFTKEYS = 7705;
    static constexpr std::int16_t SOFTKEY_BACK = 7706;
    static constexpr std::int16_t SOFTKEY_DELETE = 7707;
    static constexpr TEXT_ID WHOLE_JOB_TEXT = 7900;
    static constexpr TEXT_ID MEASUREMENTS_TEXT = 7898;
    static constexpr TEXT_ID FIXED_POINTS_TEXT = 7899;
    static constexpr TEXT_ID JOB_SHOWN_TEXT = 7948;
    static constexpr TEXT_ID NOTE_TEXT = 7710;
    static constexpr TEXT_ID NO_JOB_TEXT = 195;
    static constexpr unsigned short KIND_STATUS = 311;
    enum KindT : std::int16_t
    {
        KIND_WHOLE_JOB = 0,
        KIND_MEASUREMENTS = 1,
        KIND_FIXED_POINTS = 2
    };

    explicit DamInit1DlgC(DamApplC& application);
    ~DamInit1DlgC() override;
    DamInit1DlgC(const DamInit1DlgC&) = delete;
    DamInit1DlgC& operator=(const DamInit1DlgC&) = delete;

    void activate() override;
    void deactivate() override;
    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    const FixStringT& getJobText() const { return m_jobText; }
    std::int16_t getDataKind() const { return m_kind; }
    // The kind list's item (0 whole job, 1 measurements, 2 fixed points).
    void selectKind(std::int16_t kind);
    void stepJob(bool backwards);
    // The delete softkey: question, deletion, the boxes, then stay or menu.
    void deleteData(CommandC*& command);
    // Deletes the kind of data in the job of the name; nothing for a job
    // without a job record.
    void deleteInJob(const char* name);

private:
    void showJobs();
    void backToMenu(CommandC*& command);

    FixStringT m_jobText;
    FixStringT m_noteText;
    UserCmdC m_command;
    SelectionListAdgC* m_jobLine;
    SelectionListAdgC* m_kindList;
    SelectionListAdgC* m_scopeList;
    StringAdgC* m_noteLine;
    SoftkeysAdgC* m_softkeys;
    DamApplC& m_application;
    FSJobIteratorC m_jobs;
    bool m_firstActivation;
    std::int16_t m_kind;
};
