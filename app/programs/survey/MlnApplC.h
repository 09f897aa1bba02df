#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserApplicationC.h"
#include "app/framework/UserCmdC.h"

class DialogAdgC;
class MlnCalcC;

// The tie distance program (program 304, code 'l'): after the program
// set-up, the method (polygonal or radial), a first and a second point, each
// measured, taken from the last distance or searched in the job, and the
// tie, stored into the job. Keeps its dialog parked while another
// application (point search, EDM settings) runs above it.
class MlnApplC : public UserApplicationC
{
public:
    static constexpr std::int16_t SETUP_DIALOG = 2400;
    static constexpr std::int16_t FNC_DIALOG = 4000;
    static constexpr TEXT_ID TITLE_TEXT = 291;

    MlnApplC();
    ~MlnApplC() override;
    MlnApplC(const MlnApplC&) = delete;
    MlnApplC& operator=(const MlnApplC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool start() override;
    bool stop() override;
    virtual bool hasTopDialog() const;

    MlnCalcC& getCalc() { return *m_calc; }
    const FixStringT& getTitle() const { return m_title; }
    // The found point of a finished point search into the parked dialog's
    // point (see the source); public for the tests.
    void takeFoundPoint();

private:
    void onSetupConfirmed(CommandC*& command);
    DialogAdgC* createSetupDialog();

    DialogAdgC* m_resumeDialog;
    MlnCalcC* m_calc;
    FixStringT m_title;
    UserCmdC m_setupCommand;
};
