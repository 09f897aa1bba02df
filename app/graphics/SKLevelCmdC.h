#pragma once
#include <cstdint>

#include "app/framework/CommandC.h"
#include "app/framework/QelmExport.h"

// Switches the shown level of a softkey bar: 1 next, 2 previous, 3 first.
class QELM_API SKLevelCmdC : public CommandC
{
public:
    static constexpr std::int32_t OP_NEXT = 1;
    static constexpr std::int32_t OP_PREVIOUS = 2;
    static constexpr std::int32_t OP_FIRST = 3;

    explicit SKLevelCmdC(std::int32_t operation);
    SKLevelCmdC(std::uint16_t value, std::int32_t operation);
    ~SKLevelCmdC() override;

    CommandC* clone() const override;
    // The target must be a softkeys adget shown by a softkey bar.
    bool execute() override;
    bool isValid() const override;
    std::int32_t getOperation() const { return m_operation; }

private:
    SKLevelCmdC(const SKLevelCmdC& other) = default;
    std::int32_t m_operation;
};
