/*
 * Carries one operation on applications up to the executor bound to it and runs it there.
 * setOperation stores the request, setExecutor supplies the receiver, and execute then dispatches
 * on the operation code.
 */
#include "app/framework/ApplCmdC.h"

#include "app/framework/ApplicationC.h"

ApplCmdC::ApplCmdC(std::uint16_t value)
    : CommandC(CMD_KIND_APPL, value), m_executor(nullptr), m_operation(APPL_OP_NONE), m_application(nullptr)
{
}

ApplCmdC::~ApplCmdC() = default;

CommandC* ApplCmdC::clone() const
{
    // The copy refers to the same executor and application; neither is duplicated.
    return new ApplCmdC(*this);
}

bool ApplCmdC::needsApplication() const
{
    // These two operations take no application argument, so a null one is acceptable for them.
    return m_operation != APPL_OP_END && m_operation != APPL_OP_RETURN_TO_MAIN;
}

bool ApplCmdC::execute()
{
    if (m_executor == nullptr)
        return false;
    if (m_application == nullptr && needsApplication())
        return false;
    int rc = 0;
    switch (m_operation)
    {
    case APPL_OP_SWITCH:
        rc = m_executor->switchApplication(m_application);
        break;
    case APPL_OP_START:
        rc = m_executor->startApplication(m_application);
        break;
    case APPL_OP_END:
        m_executor->endApplication();
        // Returns directly, because the ownership handling below concerns just the operations that
        // hand over an application.
        return true;
    case APPL_OP_RETURN_TO_MAIN:
        m_executor->returnToMain();
        return true;
    default:
        return false;
    }
    // -1 means the main object did not take the application (its stack is
    // full); nobody else holds it, so it goes here instead of leaking.
    if (rc == -1)
        delete m_application;
    // Forgets the pointer once it is handed over or deleted, so a second execute returns false
    // instead of using it again.
    m_application = nullptr;
    return true;
}

bool ApplCmdC::isValid() const
{
    return getKind() == CMD_KIND_APPL && m_executor != nullptr && m_operation != APPL_OP_NONE &&
           (m_application != nullptr || !needsApplication());
}

void ApplCmdC::setOperation(ApplicationC* application, std::int32_t operation)
{
    m_application = application;
    m_operation = operation;
}

ApplCmdC* toApplCmd(CommandC* command)
{
    return command != nullptr && command->getKind() == CMD_KIND_APPL ? static_cast<ApplCmdC*>(command) : nullptr;
}
