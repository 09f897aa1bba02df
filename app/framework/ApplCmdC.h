#pragma once
#include "app/framework/CommandC.h"
#include "app/framework/QuillIC.h"

// Starts, switches or ends an application, or returns to the main level, on
// the main object (its executor, bound on the way up the chain). It owns
// neither the application nor the executor.
class ApplCmdC : public CommandC
{
public:
    explicit ApplCmdC(std::uint16_t value = 0);
    ApplCmdC(const ApplCmdC& other) = default;
    ApplCmdC& operator=(const ApplCmdC& other) = default;
    ~ApplCmdC() override;

    CommandC* clone() const override;
    // False without an executor, without an application where the operation
    // needs one, or for an unknown operation.
    bool execute() override;
    bool isValid() const override;

    void setOperation(ApplicationC* application, std::int32_t operation);
    std::int32_t getOperation() const { return m_operation; }
    ApplicationC* getApplication() const { return m_application; }
    void setExecutor(QuillIC* executor) { m_executor = executor; }
    QuillIC* getExecutor() const { return m_executor; }

private:
    bool needsApplication() const;

    QuillIC* m_executor;
    std::int32_t m_operation;
    ApplicationC* m_application;
};

ApplCmdC* toApplCmd(CommandC* command);
