#pragma once
#include <cstdint>

#include "app/data/transfer/TransferDialogC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"

class SoftkeysAdgC;
class StringAdgC;

// The import source page (14510): three lines on where the files come from;
// continue waits for the stick, makes sure its jobs folder exists and
// starts the file manager to pick the file.
class DAMImportDataDlgC : public TransferDialogC
{
public:
    static constexpr std::int16_t DIALOG_ID = 14510;
    static constexpr std::int16_t FIRST_LINE = 14511;
    static constexpr std::int16_t SOFTKEYS = 14514;
    static constexpr std::int16_t SOFTKEY_BACK = 14515;
    static constexpr std::int16_t SOFTKEY_CONTINUE = 14516;
    static constexpr TEXT_ID FIRST_TEXT = 7932;
    static constexpr int LINES = 3;

    DAMImportDataDlgC();
    ~DAMImportDataDlgC() override;
    DAMImportDataDlgC(const DAMImportDataDlgC&) = delete;
    DAMImportDataDlgC& operator=(const DAMImportDataDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    // The file manager's start (mode 1); a no-op when the wait was given up.
    CommandC* selectFile();

protected:
    CommandC* backAction() override;

private:
    UserCmdC m_command;
    FixStringT m_texts[LINES];
    StringAdgC* m_lines[LINES];
    SoftkeysAdgC* m_softkeys;
};
