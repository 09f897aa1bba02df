#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class DistanceAdgC;
class SoftkeysAdgC;

// Set station: the instrument height (3020). The result code tells the
// program where to go: 1 confirmation, 2 back to the point id, 3 the height
// transfer above set station.
class SstHiEntryDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 3020;
    static constexpr std::int16_t HEIGHT_FIELD = 3021;
    static constexpr std::int16_t SOFTKEY_BAR = 3022;
    static constexpr std::int16_t KEY_BACK = 3023;
    static constexpr std::int16_t KEY_OK = 3024;
    static constexpr std::int16_t KEY_TRANSFER = 3025;
    static constexpr TEXT_ID TRANSFER_NAME = 3027;
    static constexpr std::int32_t RESULT_CONFIRM = 1;
    static constexpr std::int32_t RESULT_BACK = 2;
    static constexpr std::int32_t RESULT_TRANSFER = 3;
    // The height transfer as set station asks for it.
    static constexpr std::int32_t TRANSFER_VARIANT = 0;
    static constexpr std::int32_t TRANSFER_FLAG = 2;

    explicit SstHiEntryDlgC(double instrumentHeight);
    ~SstHiEntryDlgC() override;
    SstHiEntryDlgC(const SstHiEntryDlgC&) = delete;
    SstHiEntryDlgC& operator=(const SstHiEntryDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    void onSoftkey(std::int16_t softkey, CommandC*& command);

    double getInstrumentHeight() const { return m_instrumentHeight; }
    void setInstrumentHeight(double height) { m_instrumentHeight = height; }
    std::int32_t getResult() const { return m_result; }
    SoftkeysAdgC& getSoftkeys() const { return *m_softkeys; }

private:
    double m_instrumentHeight;
    std::int32_t m_result;
    DlgCmdC m_closeCommand;
    DistanceAdgC* m_heightField;
    SoftkeysAdgC* m_softkeys;
};
