#pragma once
#include "app/framework/CommandC.h"

// The answer "handled, nothing left to do".
class NopCmdC : public CommandC
{
public:
    explicit NopCmdC(std::uint16_t value = 0);
    NopCmdC(const NopCmdC& other) = default;
    NopCmdC& operator=(const NopCmdC& other) = default;
    ~NopCmdC() override;

    CommandC* clone() const override;
    bool execute() override;
    bool isValid() const override;
};

// The command as a NopCmdC when its kind is 1, else null (also for null).
NopCmdC* toNopCmd(CommandC* command);
