#pragma once
#include <cstdint>

#include "app/framework/UserApplicationC.h"
#include "app/programs/height/HeightTransferModelC.h"

class CommandC;
class DialogAdgC;

// The height transfer (program code 123 '{'): the station height from up to
// five targets of known height, started over a running program from the
// function-key menu or a user key (start mode 1) or by set station (start
// mode 2). Temporary value 1010 is 0.0 while it runs and 1.0 once it has set
// the height. The uppermost dialog waits in the application while another
// application (the point search, the EDM settings) runs over it.
class HgtApplC : public UserApplicationC
{
public:
    static constexpr std::uint8_t PROGRAM_CODE = 123;
    static constexpr std::int16_t FNC_DIALOG = 4000;
    static constexpr unsigned short TRANSFER_DONE_ENTRY = 1010;
    static constexpr std::int32_t START_FUNCTION_MENU = 1;
    static constexpr std::int32_t START_SET_STATION = 2;

    HgtApplC(std::int32_t clearDistance, std::int32_t startMode);
    ~HgtApplC() override;
    HgtApplC(const HgtApplC&) = delete;
    HgtApplC& operator=(const HgtApplC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    bool start() override;
    bool stop() override;

    HeightTransferModelC& getModel() { return m_model; }
    std::uint8_t getClearDistance() const { return m_clearDistance; }
    const DialogAdgC* getSavedDialog() const { return m_saved; }
    // A command that ends the program.
    CommandC* makeEndCommand();
    // A command that replaces the uppermost dialog by the new one.
    CommandC* makeReplaceCommand(DialogAdgC* dialog);
    // The point the search chose, taken into the target list.
    void takeSearchedPoint();
    // The result dialog's set action: the results stored once, then the
    // choice dialog, or the computed height set at once and the end.
    void setComputedHeight(CommandC*& command);
    // Sets the height with its station record, box 5145 in start mode 1 and
    // 1010 = 1.0; false (memory box, nothing set) when the record fails.
    // withResults: the result and residuals not stored yet go in the same
    // transaction as the station record, all or nothing.
    bool setStationHeight(double height, bool withResults = false);

private:
    void readStation();

    DialogAdgC* m_saved;
    std::uint8_t m_clearDistance;
    bool m_started;
    HeightTransferModelC m_model;
};
