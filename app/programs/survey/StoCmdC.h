#pragma once
#include <cstdint>

#include "app/framework/UserCmdC.h"

// The command of the stake-out dialogs (and of the tolerance dialogs): a
// user command of a stake-out kind with a result the dialog sets before the
// command travels to the application, which changes state by kind and
// result.
class StoCmdC : public UserCmdC
{
public:
    enum KindT : std::uint16_t
    {
        KIND_SETTINGS_OPEN = 1002,
        KIND_SETTINGS = 1003,
        KIND_COMPUTE = 1004,
        KIND_BEARING_DISTANCE = 1006,
        KIND_COORD_VIEW = 1007,
        KIND_MANUAL_COORDS = 1008,
    };

    StoCmdC(std::uint16_t kind, std::uint16_t value);
    StoCmdC(const StoCmdC& other) = default;
    StoCmdC& operator=(const StoCmdC& other) = default;
    ~StoCmdC() override;

    CommandC* clone() const override;

    std::int32_t getResult() const { return m_result; }
    void setResult(std::int32_t result) { m_result = result; }

    // The command as a StoCmdC, or null.
    static StoCmdC* fromCommand(CommandC* command);

private:
    std::int32_t m_result;
};
