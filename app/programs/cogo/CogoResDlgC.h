#pragma once
#include <cstdint>

#include "app/framework/CoordPointC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/programs/cogo/COGOApplC.h"

class KeyEvtC;
class LeafAdgC;
class PointNoAdgC;
class ReflectorPositionAdgC;
class SoftkeysAdgC;
class StringAdgC;
class TitleStringAdgC;

// The result of one COGO task (11069 inverse, 11085 the single points,
// 11160 the two-solution intersections, 11300 distance-offset, 11405 plane
// offset): the computed values of the application, a plan of the task's
// geometry, the id the point is recorded under and the softkeys to record,
// to show the other solution and to leave. Recording stores the task's
// entry and result and starts the next computation of the task; leaving
// asks first; staking a computed point out asks whether to record it first.
class CogoResDlgC : public UserDialogAdgC
{
public:
    static constexpr int MAX_FIELDS = 8;
    static constexpr std::int32_t SOURCE_COMPUTED = 4;
    static constexpr TEXT_ID TEXT_ONE_SOLUTION = 11458;
    static constexpr TEXT_ID TEXT_FIRST_OF_TWO = 11459;
    static constexpr TEXT_ID TEXT_SECOND_OF_TWO = 11460;
    static constexpr TEXT_ID LABEL_TO_FIRST = 11461;
    static constexpr TEXT_ID LABEL_TO_SECOND = 11462;
    static constexpr std::int16_t KEY_OTHER_SOLUTION = 11169;

    // The title is shown by the tasks that have one.
    CogoResDlgC(COGOApplC* application, COGO_TASK task, const FixStringT& title);
    ~CogoResDlgC() override;
    CogoResDlgC(const CogoResDlgC&) = delete;
    CogoResDlgC& operator=(const CogoResDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    COGO_TASK getTask() const { return m_task; }
    static std::int16_t dialogIdOf(COGO_TASK task);
    // The task's title text, 0 for the tasks without one.
    static TEXT_ID titleOf(COGO_TASK task);
    // The two-solution tasks: the first or the second solution into the
    // shown id, coordinates, status text and softkey 11169, and the plan.
    void showSolution();
    bool isFirstShown() const { return m_showFirst != 0; }
    const FixStringT& getShownId() const { return m_shownId; }
    const FixStringT& getStatusText() const { return m_statusText; }
    const double* getShownValues() const { return m_shown; }
    ReflectorPositionAdgC& getPlan() const { return *m_plan; }
    SoftkeysAdgC& getSoftkeys() const { return *m_softkeys; }
    // The plan filled from the application by the task's recipe.
    void fillPlan();
    // -1 before a, +1 beyond b, else 0: where p falls along a-b.
    static int positionAlongSegment(const CoordPointC& a, const CoordPointC& b, const CoordPointC& p);

private:
    void onKey(const KeyEvtC& key, CommandC*& command);
    void record(CommandC*& command);
    // The result ids' checks; false after their box.
    bool checkIds();
    bool storeTask();
    void commitShownId();
    void replaceBy(DialogAdgC* dialog, CommandC*& command);
    bool hasTwoSolutions() const;
    bool isTwoSolutionTask() const;
    void setShown(const CoordPointC& point);

    COGOApplC* m_application;
    COGO_TASK m_task;
    UserCmdC m_command;
    FixStringT m_title;
    FixStringT m_shownId;
    FixStringT m_statusText;
    double m_shown[3];
    std::uint8_t m_showFirst;
    LeafAdgC* m_fields[MAX_FIELDS];
    PointNoAdgC* m_idField;
    TitleStringAdgC* m_titleField;
    StringAdgC* m_statusField;
    ReflectorPositionAdgC* m_plan;
    SoftkeysAdgC* m_softkeys;
    std::int16_t m_keyRecord;
    std::int16_t m_keyStakeOut;
    std::int16_t m_keyLeave;
};
