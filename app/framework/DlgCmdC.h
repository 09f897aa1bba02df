#pragma once
#include "app/framework/CommandC.h"

class ApplicationC;
class DialogAdgC;

// Operations of a dialog command.
enum DLG_OP : std::int32_t
{
    DLG_OP_NONE = 0,
    DLG_OP_REPLACE = 1,
    DLG_OP_OPEN = 2,
    DLG_OP_CLOSE = 3,
};

// Opens, replaces or closes a dialog of the application whose dialog
// answered (the executor, bound on the way up). The application takes the
// dialog over once it is on its stack.
class DlgCmdC : public CommandC
{
public:
    explicit DlgCmdC(std::uint16_t value = 0);
    DlgCmdC(const DlgCmdC& other) = default;
    DlgCmdC& operator=(const DlgCmdC& other) = default;
    ~DlgCmdC() override;

    CommandC* clone() const override;
    bool execute() override;
    bool isValid() const override;

    void setOperation(DialogAdgC* dialog, std::int32_t operation);
    std::int32_t getOperation() const { return m_operation; }
    DialogAdgC* getDialog() const { return m_dialog; }
    void setExecutor(ApplicationC* executor) { m_executor = executor; }
    ApplicationC* getExecutor() const { return m_executor; }

    // The command as a DlgCmdC when its kind is 3, else null (also for null).
    static DlgCmdC* fromCommand(CommandC* command);

private:
    bool openDialog();

    ApplicationC* m_executor;
    std::int32_t m_operation;
    DialogAdgC* m_dialog;
};

// Binds the application as executor when the command is a DlgCmdC.
void bindDlgCmdExecutor(CommandC* command, ApplicationC* application);
