#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserApplicationC.h"
#include "app/framework/UserCmdC.h"
#include "app/programs/traverse/traverse/TraDataT.h"

class DialogAdgC;

// The traverse (program 311, code 89): numbered steps, each shown by one
// dialog, from the begin panel through the configuration, the known points
// and the start option to the station measuring, the closing and the
// results. The application holds the step's dialog, routes each dialog's
// answer to the next step, goes back a step on ESC and stores a station
// record once its sets are complete. It also answers whether the current
// job holds a traverse to go on with (the reminder of the main menu and the
// programs menu).
class TraverseApplC : public UserApplicationC
{
public:
    static constexpr std::uint8_t PROGRAM_CODE = 89;
    static constexpr TEXT_ID TITLE_TEXT = 293;
    static constexpr std::int16_t FNC_DIALOG = 4000;

    // Decisions of the open-traverse check (the start argument).
    enum DecisionT : std::int32_t
    {
        DECISION_NEW = 0,
        DECISION_CONTINUE = 1,
        DECISION_LATER = 2,
        DECISION_ASK_AGAIN = 3,
        DECISION_NONE = 4,
        DECISION_UNSET = 5,
    };

    explicit TraverseApplC(std::int32_t startArgument);
    ~TraverseApplC() override;
    TraverseApplC(const TraverseApplC&) = delete;
    TraverseApplC& operator=(const TraverseApplC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool start() override;
    bool stop() override;
    virtual bool topDialogCanShow() const;

    // Opens the dialog of the step (26: the measuring step due); false when
    // nothing opened.
    bool showStep(std::int32_t step);
    void goBack(CommandC*& command);
    void onDialogResult(CommandC*& command);
    void onSetHzDone(CommandC*& command);
    void onBeginPanelDone(CommandC*& command);
    // Reduces the observations to a station record and computes the
    // foresight point; false when the record could not be stored (the
    // memory box has been shown).
    bool completeStation();

    // Whether the current job holds an open traverse, and what to do with
    // it; see DecisionT. atStartup: as the power-on asks (a reminder put off
    // there stays off).
    static void checkOpenTraverse(std::int32_t& decision, bool atStartup);
    // At least 2 % of the job memory free, or the operator goes on anyway.
    static bool confirmFreeMemory();
    // The number the free-memory box shows for the free share of the job
    // memory (1 below 1 %); 0 when the share is enough and no box is due.
    static std::int32_t freeMemoryToShow(double freePercent);

    TraDataT& getData() { return m_data; }
    TraStationObservationsC* getObservations() const { return m_data.getObservations(); }
    std::int32_t getState() const { return m_data.getState(); }
    void setState(std::int32_t state) { m_data.setState(state); }
    std::int32_t getPreviousState() const { return m_data.getPreviousState(); }
    void setPreviousState(std::int32_t state) { m_data.setPreviousState(state); }
    const FixStringT& getTitle() const { return m_title; }
    DialogAdgC* getCurrentDialog() const { return m_currentDialog; }
    // The distance rule of the backsight (11) and last-foresight (14)
    // measuring steps: whether the step opens at all, and whether it needs a
    // distance to record.
    bool distanceRequiredFor(std::int32_t step, bool& opens) const;
    // The start points of the computation from the first station record,
    // before the result opens.
    void rereadStartPoints();

private:
    // The dialog of the step; null for a step whose dialog is not built in.
    DialogAdgC* createStepDialog(std::int32_t step);
    std::int32_t resolveMeasuringStep() const;
    void nextStep(std::int32_t step, CommandC*& command);
    void routeMeasuring(std::int32_t value, CommandC*& command);
    void routeClosing(std::int32_t value, CommandC*& command);
    void routePointDefined(CommandC*& command);
    void goBackInMeasuring(CommandC*& command);
    void goBackFromResult(CommandC*& command);
    // The station completed and stored, then the step given; when it could
    // not be stored, the last target's measuring step again.
    void finishStation(std::int32_t next);
    void dropFunctionMenu();
    bool isTopDialog(std::int16_t id) const;

    DialogAdgC* m_currentDialog;
    FixStringT m_title;
    UserCmdC m_command;
    TraDataT m_data;
};
