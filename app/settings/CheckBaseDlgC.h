#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class KeyEvtC;
class PinCodeAdgC;
class SoftkeysAdgC;
class StringAdgC;

// Base of the code-entry dialogs. While one is active status 188 is held at
// 1 (its value registered to be written back) and the code-entry token is
// held, so no level dialog breaks in. Keys the focused field does not use
// are swallowed, and so are device messages, except the power-off request:
// the instrument can always be switched off. A serial line is answered
// here and consumed.
class CheckBaseDlgC : public UserDialogAdgC
{
public:
    static constexpr unsigned short ENTRY_STATUS = 188;
    static constexpr std::int32_t POWER_OFF_MESSAGE = 30;
    static constexpr const char* SERIAL_NUMBER_REQUEST = "GET//WI12";

    static constexpr std::int32_t ACTION_LOCKED = 1;
    static constexpr std::int32_t ACTION_ESCAPE = 13;
    static constexpr TEXT_ID LOCKED_TEXT = 27201;

    // Adget ids of this dialog's code field, softkey bar, OK softkey and
    // locked line.
    struct IdsT
    {
        std::int16_t field;
        std::int16_t bar;
        std::int16_t ok;
        std::int16_t lockedLine;
    };

    CheckBaseDlgC(std::int16_t dialogId, const IdsT& ids, std::int32_t mode);
    ~CheckBaseDlgC() override;
    CheckBaseDlgC(const CheckBaseDlgC&) = delete;
    CheckBaseDlgC& operator=(const CheckBaseDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void activate() override;
    void deactivate() override;

    // "GET//WI12" gets the serial number as "12....+%08.0f ", every other
    // line reply code 1.
    virtual void onSerialLine(const char* line, CommandC*& command);
    // A key the fields and softkeys left unanswered.
    virtual void onKey(const KeyEvtC& key, CommandC*& command);

    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    // Sends the output line with the instrument's serial number.
    static void sendSerialNumber();

    // OK: the code field tested as the PIN (one failure when wrong).
    void onOk(CommandC*& command);
    // Tests the text and, when correct, writes state 1 and ends the dialog
    // as accepted; false for a wrong text (counted as a failure, and the
    // lock, when it was reached, shown and reported).
    bool enterCode(const char* text, CommandC*& command);
    // The dialog's end: mode 1 closes it, mode 0 reports the action.
    CommandC* finish(std::int32_t action);

    std::int32_t getMode() const { return m_mode; }
    bool isLocked() const { return lockState() >= 6; }
    double getCode() const { return m_code; }
    void setCode(double code) { m_code = code; }
    PinCodeAdgC& getField() const { return *m_field; }
    SoftkeysAdgC& getSoftkeys() const { return *m_softkeys; }
    const FixStringT& getLockedLine() const { return m_lockedText; }

protected:
    // The PIN's state (locked, 255, when unreadable), its check, the
    // action of an accepted code and the box of a wrong one.
    virtual std::uint8_t lockState() const = 0;
    virtual bool checkCode(const char* text) = 0;
    virtual void markOn() = 0;
    virtual std::int32_t acceptedAction() const = 0;
    virtual void showEntriesLeft(std::int32_t left) = 0;
    // Shows the locked line when the PIN is locked, and takes the field
    // out of reach.
    void showLockState();

private:
    short m_savedEntryStatus;
    bool m_entryStatusRead;
    bool m_tookToken;
    bool m_active;
    std::int32_t m_mode;
    std::int16_t m_okId;
    double m_code;
    FixStringT m_lockedText;
    UserCmdC m_prototype;
    PinCodeAdgC* m_field;
    SoftkeysAdgC* m_softkeys;
    StringAdgC* m_lockedLine;
};
