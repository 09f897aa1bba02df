#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/programs/traverse/traverse/CommonBaseDlgC.h"
#include "app/programs/traverse/traverse/TraToleranceT.h"

class AngleAdgC;
class DistanceAdgC;
class SelectionListAdgC;
class SoftkeysAdgC;
class StringAdgC;

// The traverse tolerances (17010): the check switch and the five tolerances,
// edited on copies. In edit mode Accept stores them (the job's record and
// the system values) and closes, Defaults puts the defaults in force, ESC
// closes without storing; view-only shows them, and Accept and ESC both
// answer dialog value 10 for the traverse's flow.
class TraTolerancesDlgC : public CommonBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 17010;
    static constexpr std::int16_t CHECK_LIST = 17011;
    static constexpr std::int16_t ANGLE_FIELD = 17012;
    static constexpr std::int16_t FIRST_DISTANCE_FIELD = 17013;
    static constexpr std::int16_t FIRST_PAD = 17017;
    static constexpr std::int16_t SOFTKEY_BAR = 17022;
    static constexpr std::int16_t KEY_ACCEPT = 17023;
    static constexpr std::int16_t KEY_DEFAULTS = 17024;
    static constexpr TEXT_ID TEXT_ON = 17001;
    static constexpr TEXT_ID TEXT_OFF = 17002;
    static constexpr double MAX_ANGLE = 0.157079633;
    static constexpr double MAX_DISTANCE = 99.0;
    static constexpr std::int32_t VIEW_ANSWER = 10;

    explicit TraTolerancesDlgC(bool viewOnly);
    ~TraTolerancesDlgC() override;
    TraTolerancesDlgC(const TraTolerancesDlgC&) = delete;
    TraTolerancesDlgC& operator=(const TraTolerancesDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    void activate() override;
    void deactivate() override {}

    void updateEditStates();
    void revertEdits();
    const TraToleranceT& getTolerances() const { return m_tolerances; }
    // The edit copies the value fields show and edit.
    double getEditedAngle() const { return m_editAngle; }
    void setEditedAngle(double value) { m_editAngle = value; }
    double getEditedDistance(int index) const { return m_editDistance[index]; }
    void setEditedDistance(int index, double value) { m_editDistance[index] = value; }
    AngleAdgC& getAngleField() const { return *m_angleField; }
    DistanceAdgC& getDistanceField(int index) const { return *m_distanceFields[index]; }
    bool isViewOnly() const { return m_viewOnly; }
    SelectionListAdgC& getCheckList() const { return *m_checkList; }
    SoftkeysAdgC& getSoftkeys() const { return *m_softkeys; }

private:
    void onCommand(std::int16_t from, CommandC*& command);
    CommandC* accept();
    CommandC* cancel();
    void setDefaultValues();
    CommandC* closeCommand();
    CommandC* viewAnswer();
    void lock(AdgetC& adget, bool locked);

    TraToleranceT m_tolerances;
    double m_editAngle;
    double m_editDistance[4];
    bool m_viewOnly;
    UserCmdC m_command;
    FixStringT m_padTexts[5];
    SelectionListAdgC* m_checkList;
    AngleAdgC* m_angleField;
    DistanceAdgC* m_distanceFields[4];
    StringAdgC* m_pads[5];
    SoftkeysAdgC* m_softkeys;
};
