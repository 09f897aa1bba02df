#pragma once
#include <memory>

#include "app/framework/UserApplicationC.h"

class BscTargetListC;
class DialogAdgC;

// The backsight check (quick function 16): the targets of the last
// orientation sighted again, their differences shown and recorded with the
// program code 86. ESC is left to the main object, which ends it.
class BacksightCheckApplC : public UserApplicationC
{
public:
    static constexpr std::int16_t FNC_DIALOG = 4000;

    BacksightCheckApplC();
    ~BacksightCheckApplC() override;
    BacksightCheckApplC(const BacksightCheckApplC&) = delete;
    BacksightCheckApplC& operator=(const BacksightCheckApplC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    bool start() override;
    bool stop() override;

    BscTargetListC& getTargets() { return *m_targets; }

private:
    std::unique_ptr<BscTargetListC> m_targets;
    DialogAdgC* m_resumeDialog;
};
