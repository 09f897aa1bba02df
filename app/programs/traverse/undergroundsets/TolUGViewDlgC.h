#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/programs/survey/StoCmdC.h"
#include "app/storage/FSTolTraverseC.h"

class AngleAdgC;
class DistanceAdgC;
class NumericAdgC;
class SelectionListAdgC;
class SoftkeysAdgC;
class StringAdgC;
class TolSetListT;

// The tolerance sets shown and edited, in four variants by dialog id b:
// 19450 edits the instrument's sets and stores them into the job
// "Tolerance"; 19400 and 19485 choose the set the current job uses and
// store it there (19400 starts from the job's newest set); 19435 only makes
// a set current. Changing the shown set puts the edited one into the list
// (and its system values) at once; leaving with changes asks first and
// puts the starting values back, as does a dialog escaped without an answer.
// Accept and leave answer the tolerance program through the pending
// StoCmdC: 2 and 1.
class TolUGViewDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t VIEW_ID = 19400;
    static constexpr std::int16_t EDIT_ID = 19435;
    static constexpr std::int16_t INSTRUMENT_ID = 19450;
    static constexpr std::int16_t EDIT_MORE_ID = 19485;
    // Adgets relative to the dialog id.
    static constexpr std::int16_t JOB_FIELD = 1;
    static constexpr std::int16_t ANGLE_FIELD = 2;
    static constexpr std::int16_t DISTANCE1_FIELD = 3;
    static constexpr std::int16_t DISTANCE2_FIELD = 4;
    static constexpr std::int16_t COUNT_FIELD = 5;
    static constexpr std::int16_t OPTION_TEXT = 6;
    static constexpr std::int16_t SET_TEXT = 7;
    static constexpr std::int16_t SET_LIST = 8;
    static constexpr std::int16_t OPTION_LIST = 9;
    static constexpr std::int16_t SOFTKEY_BAR = 10;
    static constexpr std::int16_t KEY_LEAVE = 11;
    static constexpr std::int16_t KEY_ACCEPT = 12;
    static constexpr TEXT_ID TEXT_FIRST_SET = 13450;
    static constexpr TEXT_ID TEXT_FIRST_OPTION = 19380;
    static constexpr std::int32_t ANSWER_LEAVE = 1;
    static constexpr std::int32_t ANSWER_ACCEPT = 2;

    static bool isVariant(std::int16_t dialogId);

    explicit TolUGViewDlgC(std::int16_t dialogId);
    ~TolUGViewDlgC() override;
    TolUGViewDlgC(const TolUGViewDlgC&) = delete;
    TolUGViewDlgC& operator=(const TolUGViewDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    void refreshFields();
    void applyEdits();
    void selectSet();
    // The shown set is not the list's current one, or a listed set differs
    // (exactly) from the values the dialog started with.
    bool hasUnsavedChanges() const;
    // Every listed set whose values moved since the start is put back (its
    // system values too).
    void restoreSets();

    const FSTolTraverseC& getEditedSet() const { return m_edited; }
    int getShownSet() const { return m_shown; }
    bool isListed(int index) const { return index >= 0 && index < 4 && m_listed[index]; }
    // The edit values the fields show.
    double getEditedAngle() const { return m_editAngle; }
    void setEditedAngle(double value) { m_editAngle = value; }
    double getEditedDistance(int index) const { return m_editDistance[index]; }
    void setEditedDistance(int index, double value) { m_editDistance[index] = value; }
    double getEditedCount() const { return m_editCount; }
    void setEditedCount(double value) { m_editCount = value; }
    const FixStringT& getOptionText() const { return m_optionText; }
    const FixStringT& getSetNameText() const { return m_setNameText; }
    const FixStringT& getJobName() const { return m_jobName; }
    AngleAdgC& getAngleField() const { return *m_angleField; }
    DistanceAdgC& getDistanceField(int index) const { return *m_distanceFields[index]; }
    NumericAdgC& getCountField() const { return *m_countField; }
    SelectionListAdgC& getSetList() const { return *m_setList; }
    SelectionListAdgC& getOptionList() const { return *m_optionList; }
    SoftkeysAdgC& getSoftkeys() const { return *m_softkeys; }

private:
    std::int16_t adgetId(std::int16_t offset) const { return static_cast<std::int16_t>(getId() + offset); }
    void loadSets();
    void onCommand(std::int16_t offset, CommandC*& command);
    void onAccept(CommandC*& command);
    void onLeave(CommandC*& command);
    // The set of the set list's choice; 0 for none.
    int chosenSet() const;
    std::int16_t chosenOption() const;
    static bool sameSet(const FSTolTraverseC& a, const FSTolTraverseC& b);

    TolSetListT* m_list;
    unsigned m_listGeneration;
    FSTolTraverseC m_start[4];
    bool m_listed[4];
    FSTolTraverseC m_edited;
    int m_shown;
    double m_editAngle;
    double m_editDistance[2];
    double m_editCount;
    FixStringT m_jobName;
    FixStringT m_optionText;
    FixStringT m_setNameText;
    FixStringT m_dashes;
    bool m_firstActivation;
    bool m_fromJob;
    bool m_answered;
    StoCmdC m_command;
    StringAdgC* m_jobField;
    AngleAdgC* m_angleField;
    DistanceAdgC* m_distanceFields[2];
    NumericAdgC* m_countField;
    StringAdgC* m_optionTextField;
    StringAdgC* m_setTextField;
    SelectionListAdgC* m_setList;
    SelectionListAdgC* m_optionList;
    SoftkeysAdgC* m_softkeys;
};
