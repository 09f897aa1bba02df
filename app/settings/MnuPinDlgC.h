#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class KeyEvtC;
class PinCodeAdgC;
class SelectionListAdgC;
class SoftkeysAdgC;

// Switches a PIN on or off and sets its code (dialog a): the choice a+1
// (text 70 On, 71 Off), the masked code field a+2 and the store softkey a+4
// of the bar a+3. Switching a PIN on without a code (an empty field or 0)
// is refused with the alarm beep: no code field accepts 0, so such a lock
// could never be opened again.
class MnuPinDlgC : public UserDialogAdgC
{
public:
    static constexpr TEXT_ID TEXT_ON = 70;
    static constexpr TEXT_ID TEXT_OFF = 71;

    explicit MnuPinDlgC(std::int16_t dialogId);
    ~MnuPinDlgC() override;
    MnuPinDlgC(const MnuPinDlgC&) = delete;
    MnuPinDlgC& operator=(const MnuPinDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    // The first activation loads the PIN's state and code.
    void activate() override;

    bool isOn() const { return m_on; }
    void setOn(bool on);
    double getCode() const { return m_code; }
    void setCode(double code) { m_code = code; }
    SelectionListAdgC& getChoice() const { return *m_choice; }
    PinCodeAdgC& getField() const { return *m_field; }
    // The store softkey as the operator presses it.
    void onStore(CommandC*& command);

protected:
    virtual void load() = 0;
    // Writes the PIN and answers the command that leaves the dialog.
    virtual void store(const char* code, CommandC*& command) = 0;
    // Escape: leaves without storing.
    virtual CommandC* leave() = 0;
    // True when the code field holds a code a lock can be opened with.
    bool hasCode() const;

private:
    std::int16_t m_storeId;
    bool m_loaded;
    bool m_on;
    double m_code;
    UserCmdC m_prototype;
    SelectionListAdgC* m_choice;
    PinCodeAdgC* m_field;
    SoftkeysAdgC* m_softkeys;
};
