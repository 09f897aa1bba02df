#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/TimeStampT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/storage/FSJobIteratorC.h"

class DamApplC;
class DateAdgC;
class FSJobC;
class SelectionListAdgC;
class SoftkeysAdgC;
class StringAdgC;
class TimeAdgC;

// The data manager's job browser (dialog 7100): one job at a time with its
// place among the jobs, creator, notes and creation time; left and right on
// the name step through the jobs (wrapping), the softkeys open the new-job
// form, delete the shown job or make it the current job.
class DamEvd11DlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 7100;
    static constexpr std::int16_t NAME_FIELD = 7101;
    static constexpr std::int16_t POSITION_FIELD = 7102;
    static constexpr std::int16_t CREATOR_FIELD = 7103;
    static constexpr std::int16_t NOTE1_FIELD = 7104;
    static constexpr std::int16_t NOTE2_FIELD = 7105;
    static constexpr std::int16_t DATE_FIELD = 7106;
    static constexpr std::int16_t TIME_FIELD = 7107;
    static constexpr std::int16_t SOFTKEYS = 7108;
    static constexpr std::int16_t SOFTKEY_NEW = 7109;
    static constexpr std::int16_t SOFTKEY_DELETE = 7110;
    static constexpr std::int16_t SOFTKEY_SET = 7111;

    explicit DamEvd11DlgC(DamApplC& application);
    ~DamEvd11DlgC() override;
    DamEvd11DlgC(const DamEvd11DlgC&) = delete;
    DamEvd11DlgC& operator=(const DamEvd11DlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    // Left (backwards) or right; false when the shown job stays.
    bool stepJob(bool backwards);
    // The softkeys' actions; each answers the command that follows.
    CommandC* newJob();
    CommandC* deleteShownJob();
    CommandC* setAsCurrent();

    const FixStringT& getName() const { return m_name; }
    const FixStringT& getPosition() const { return m_position; }
    const FixStringT& getCreator() const { return m_creator; }
    const FixStringT& getNote(int index) const { return index == 0 ? m_note1 : m_note2; }
    const TimeStampT& getCreationTime() const { return m_creationTime; }

private:
    void load();
    void showJob(const FSJobC& job);
    void showNone();

    DamApplC& m_application;
    FixStringT m_name;
    FixStringT m_position;
    FixStringT m_creator;
    FixStringT m_note1;
    FixStringT m_note2;
    TimeStampT m_creationTime;
    UserCmdC m_softkeyCommand;
    SelectionListAdgC* m_nameField;
    StringAdgC* m_positionField;
    StringAdgC* m_creatorField;
    StringAdgC* m_note1Field;
    StringAdgC* m_note2Field;
    DateAdgC* m_dateField;
    TimeAdgC* m_timeField;
    SoftkeysAdgC* m_softkeys;
    FSJobIteratorC m_jobs;
    bool m_loaded;
};
