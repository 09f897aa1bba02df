#pragma once
#include <cstddef>
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class SoftkeysAdgC;
class StringAdgC;

// The first lines of the file picked for an ASCII import (15320), shown
// over the import definition: at most 1,024 bytes, fourteen numbered lines
// on two pages, "..." in the last when more lines follow. Read again each
// time the view is activated.
class Dam_AsciViewDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 15320;
    static constexpr std::int16_t FIRST_LINE_FIELD = 15321; // to 15334
    static constexpr std::int16_t SOFTKEYS = 15335;
    static constexpr std::int16_t SOFTKEY_BACK = 15336;
    static constexpr int LINES = 14;
    static constexpr std::size_t READ_LIMIT = 1024;
    // The line fields' width in the layout; the number and colon take 3.
    static constexpr std::size_t LINE_FIELD_WIDTH = 35;
    static constexpr std::size_t LINE_TEXT_LIMIT = 35;

    Dam_AsciViewDlgC();
    ~Dam_AsciViewDlgC() override;
    Dam_AsciViewDlgC(const Dam_AsciViewDlgC&) = delete;
    Dam_AsciViewDlgC& operator=(const Dam_AsciViewDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override {}

    void readFile();
    // Shows the lines of data (size bytes, all that was read).
    void showData(const char* data, std::size_t size);
    const FixStringT& lineText(int index) const { return m_lines[index]; }
    std::uint16_t getLineCounter() const { return m_counter; }

private:
    // One line from data; answers where the next line starts (size when
    // the reading ends).
    std::size_t addLine(const char* data, std::size_t start, std::size_t size);
    void onKey(std::int32_t key, CommandC*& command);
    bool onPageKey(CommandC*& command);

    FixStringT m_lines[LINES];
    std::uint16_t m_counter;
    UserCmdC m_command;
    StringAdgC* m_fields[LINES];
    SoftkeysAdgC* m_softkeys;
};
