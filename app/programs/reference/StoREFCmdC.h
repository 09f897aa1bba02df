#pragma once
#include "app/framework/UserCmdC.h"

// The command the arc stake-out series dialogs attach to the items of their
// distribution list (kind 1000, value 0): valid while its kind is set.
class StoREFCmdC : public UserCmdC
{
public:
    StoREFCmdC(std::uint16_t kind, std::uint16_t value);
    StoREFCmdC(const StoREFCmdC& other) = default;
    StoREFCmdC& operator=(const StoREFCmdC& other) = default;
    ~StoREFCmdC() override;

    bool isValid() const override;
};
