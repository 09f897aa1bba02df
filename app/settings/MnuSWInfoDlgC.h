#pragma once
#include <cstdint>
#include <vector>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class SoftkeysAdgC;
class StringAdgC;
class TitleStringAdgC;

// The software information (995): the versions of the firmware, language,
// distance meter and keyboard modules on the first page, the field programs
// six to a page after it. Softkey 1024 resets every setting, deletes every
// job and code and formats the internal memory (the instrument restarts).
class MnuSWInfoDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 995;
    static constexpr std::int16_t TITLE = 1016;
    static constexpr std::int16_t SOFTKEYS = 1017;
    static constexpr std::int16_t KEY_CLOSE = 1018;
    static constexpr std::int16_t KEY_FORMAT = 1024;
    static constexpr std::int16_t FIRMWARE = 1020;
    static constexpr std::int16_t BUILD = 1021;
    static constexpr std::int16_t LANGUAGE = 1022;
    static constexpr std::int16_t EDM_FIRMWARE = 1023;
    static constexpr std::int16_t KEYBOARD_1 = 21510;
    static constexpr std::int16_t KEYBOARD_2 = 21511;
    static constexpr std::int16_t FIRST_PROGRAM_ROW = 996;
    static constexpr int PROGRAM_ROWS = 20;
    static constexpr int ROWS_PER_PAGE = 6;
    static constexpr TEXT_ID TITLE_TEXT = 1019;
    static constexpr int JOB_ROUNDS = 200;
    static constexpr int CODE_ROUNDS = 500;
    static constexpr std::uint8_t PROGRAM_CODE = 107;

    MnuSWInfoDlgC();
    ~MnuSWInfoDlgC() override;
    MnuSWInfoDlgC(const MnuSWInfoDlgC&) = delete;
    MnuSWInfoDlgC& operator=(const MnuSWInfoDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    void activate() override;
    bool isUsable() const override;

    // The pages shown with n programs listed.
    static int pageCount(int programs);
    // The indexes of the pages a colour layout of layoutPages pages drops
    // for n programs, last first.
    static std::vector<int> pagesToRemove(int programs, int layoutPages);
    // Settings reset, jobs and codes deleted, the current job made again;
    // the answer of the format of the internal memory (0 formatted).
    static short clearEverything();

    void onSoftkey(std::int16_t softkey, CommandC*& command);
    int getProgramCount() const { return m_programs; }
    const FixStringT& getRow(int index) const { return m_rows[index]; }
    const FixStringT& getTitle() const { return m_title; }

private:
    void fillVersions();
    void fillPrograms();
    void showPage(int page);
    CommandC* endCommand() const;

    FixStringT m_title;
    FixStringT m_firmware;
    FixStringT m_build;
    FixStringT m_language;
    FixStringT m_edm;
    FixStringT m_keyboard[2];
    FixStringT m_rows[PROGRAM_ROWS];
    UserCmdC m_softkeyCommand;
    TitleStringAdgC* m_titleAdget;
    SoftkeysAdgC* m_softkeys;
    std::vector<StringAdgC*> m_fields;
    int m_programs;
    bool m_colour;
};
