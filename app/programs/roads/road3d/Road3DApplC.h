#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserApplicationC.h"
#include "app/framework/UserCmdC.h"
#include "app/programs/roads/road3d/Road3DDataC.h"

class DialogAdgC;

// The road 3D program (program 310, code 96): after the program set-up the
// alignment selection, from where the alignments are made, reviewed and
// measured against. Keeps its top dialog parked while another application
// (point search, EDM settings, the function-key menu's programs) runs above
// it, and resumes that dialog when it starts again.
class Road3DApplC : public UserApplicationC
{
public:
    static constexpr std::int16_t SETUP_DIALOG = 2400;
    static constexpr std::int16_t SETUP_SOFTKEY = 2413;
    static constexpr std::int16_t FNC_DIALOG = 4000;
    static constexpr TEXT_ID TITLE_TEXT = 285;

    Road3DApplC();
    ~Road3DApplC() override;
    Road3DApplC(const Road3DApplC&) = delete;
    Road3DApplC& operator=(const Road3DApplC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool start() override;
    bool stop() override;

    Road3DDataC& getData() { return m_data; }
    // A new program set-up panel (2400) titled with the program's name.
    DialogAdgC* makeSetupDialog();
    DialogAdgC* getParkedDialog() const { return m_parked; }

private:
    void onSetupDone(CommandC*& command);

    DialogAdgC* m_parked;
    FixStringT m_title;
    UserCmdC m_setupCommand;
    Road3DDataC m_data;
};
