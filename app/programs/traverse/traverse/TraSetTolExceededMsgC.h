#pragma once
#include "app/adgets/AngleAdgC.h"
#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/AutoNumTextAdgC.h"
#include "app/framework/NopCmdC.h"
#include "app/services/TableMsgBoxC.h"

// Box 17280: a completed set's face difference exceeds the set tolerance.
// Shows both angles and three numbered choices that answer as the buttons
// of the same ids; only a choice closes it (ESC does nothing).
class TraSetTolExceededMsgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 17280;
    enum AnswerT
    {
        ANSWER_REMEASURE_LAST = 0,
        ANSWER_RESET_SET = 2,
        ANSWER_ACCEPT = 3,
    };

    TraSetTolExceededMsgC(double tolerance, double difference);
    ~TraSetTolExceededMsgC() override;

    void onKey(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;

    double getTolerance() const { return m_tolerance; }
    double getDifference() const { return m_difference; }

private:
    double m_tolerance;
    double m_difference;
    AngleAdgC m_toleranceField;
    AngleDifferenceAdgC m_differenceField;
    NopCmdC m_lineCommand;
    AutoNumTextAdgC m_resetLine;
    AutoNumTextAdgC m_remeasureLine;
    AutoNumTextAdgC m_acceptLine;
};
