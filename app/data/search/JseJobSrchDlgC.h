#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/TimeStampT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/storage/FSJobIteratorC.h"

class DateAdgC;
class FSJobC;
class JseApplC;
class SelectionListAdgC;
class SoftkeysAdgC;
class StringAdgC;
class TimeAdgC;

// The job search (dialog 2900): one job at a time with its creator, notes,
// creation time and its place among the registered jobs; left and right on
// the name step through them (wrapping), ENTER or the accept softkey makes
// the shown job current, the new-job softkey opens the entry. Without a job
// the default job is proposed.
class JseJobSrchDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 2900;
    static constexpr std::int16_t NAME_FIELD = 2901;
    static constexpr std::int16_t CREATOR_FIELD = 2902;
    static constexpr std::int16_t DATE_FIELD = 2903;
    static constexpr std::int16_t TIME_FIELD = 2904;
    static constexpr std::int16_t POSITION_FIELD = 2905;
    static constexpr std::int16_t NOTE1_FIELD = 2906;
    static constexpr std::int16_t NOTE2_FIELD = 2907;
    static constexpr std::int16_t SOFTKEYS = 2908;
    static constexpr std::int16_t SOFTKEY_NEW = 2909;
    static constexpr std::int16_t SOFTKEY_ACCEPT = 2910;

    explicit JseJobSrchDlgC(JseApplC& application);
    ~JseJobSrchDlgC() override;
    JseJobSrchDlgC(const JseJobSrchDlgC&) = delete;
    JseJobSrchDlgC& operator=(const JseJobSrchDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    // Left (backwards) or right; false when nothing changed.
    bool stepJob(bool backwards);
    // Makes the shown job current; answers the command that ends the search
    // (or none when it stays).
    CommandC* acceptJob();

    const FixStringT& getName() const { return m_name; }
    const FixStringT& getCreator() const { return m_creator; }
    const FixStringT& getPosition() const { return m_position; }
    const FixStringT& getNote(int index) const { return index == 0 ? m_note1 : m_note2; }
    const TimeStampT& getCreationTime() const { return m_creationTime; }

private:
    void showJob(const FSJobC& job);
    void showDefaultJob();

    JseApplC& m_application;
    FixStringT m_name;
    FixStringT m_creator;
    FixStringT m_position;
    FixStringT m_note1;
    FixStringT m_note2;
    TimeStampT m_creationTime;
    UserCmdC m_softkeyCommand;
    SelectionListAdgC* m_nameField;
    StringAdgC* m_creatorField;
    StringAdgC* m_positionField;
    StringAdgC* m_note1Field;
    StringAdgC* m_note2Field;
    DateAdgC* m_dateField;
    TimeAdgC* m_timeField;
    SoftkeysAdgC* m_softkeys;
    FSJobIteratorC m_jobs;
};
