#pragma once
#include "app/framework/UserApplicationC.h"

// The offset entry (quick function 5 and the survey's offset softkey):
// target offsets and their mode for the following measurements. Its dialog
// is built anew at every start, so coming back from the cylinder offset
// shows the values as they are then.
class O3dApplC : public UserApplicationC
{
public:
    // A dialog of that id closing would end the entry; none has it.
    static constexpr std::int16_t CLOSING_TARGET = 5430;

    O3dApplC();
    ~O3dApplC() override;
    O3dApplC(const O3dApplC&) = delete;
    O3dApplC& operator=(const O3dApplC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool start() override;
    bool stop() override;
    bool isTopDialogUsable() const override;
};
