#pragma once
#include <cstdint>

#include "app/framework/ApplCmdC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UserDialogAdgC.h"

class ButtonAdgC;
class StringAdgC;

// What the job transfer dialogs share: the escape, cancel, finished and
// error flags, the three shown values (count "%05d", job number "%02d",
// name) and the button, which answers an application command that no
// dialog acts on. A dialog takes the computer's lines itself while its
// transfer runs; escape only sets its flag, the transfer ends at the next
// line. While it lives it holds the device services' serial transfer open,
// so the computer's lone "c" reaches it. Application thread only.
class SerialTransferDlgC : public UserDialogAdgC
{
public:
    // The field ids follow the dialog id: count, number, name, button.
    explicit SerialTransferDlgC(std::int16_t dialogId);
    // withFields: the count, number and name fields; withButton: the button
    // (the alignment dialogs show neither, the format dialogs no button).
    SerialTransferDlgC(std::int16_t dialogId, bool withFields, bool withButton);
    ~SerialTransferDlgC() override;
    SerialTransferDlgC(const SerialTransferDlgC&) = delete;
    SerialTransferDlgC& operator=(const SerialTransferDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    bool isUsable() const override;

    bool isEscaped() const { return m_escape; }
    bool isCancelled() const { return m_cancel; }
    bool isFinished() const { return m_finished; }
    const FixStringT& getCountText() const { return m_count; }
    const FixStringT& getNumberText() const { return m_number; }
    const FixStringT& getNameText() const { return m_name; }

    // "c" alone: the computer stops the transfer.
    static bool isCancelLine(const char* line);
    // The text as one line through the output channel.
    static void sendLine(const char* text);
    // The line holding only 0x1A.
    static void sendEndOfData();
    // "%s,%d,%d,%d": name, number and the two counts.
    static void sendJobLine(const char* name, int number, std::int32_t first, std::int32_t second);
    // "%s,%d,%d": the code list's name, number and number of codes.
    static void sendCodeListLine(const char* name, int number, std::int32_t count);
    static CommandC* endCommand();

    // One step of the wait for the computer's "c" lines after a failed
    // IDEX reception.
    static constexpr long CANCEL_WAIT_MS = 10000;
    static constexpr int CANCEL_LINES = 2;
    // Waits for the computer's two "c" lines, each answered with reply 0; a
    // key, or a step that brings no line, ends the wait (a silent computer
    // would hold the instrument for good). Other lines are passed over.
    static void awaitCancelLines();

protected:
    // A line of the computer while no field took it; the answer goes into
    // command.
    virtual void onSerialLine(const char* line, CommandC*& command) = 0;
    void showValues(int number, std::int32_t count, const char* name);
    void showCount(std::int32_t count);
    void showNumberText(const char* text);
    void showNameText(const char* text);

    bool m_escape = false;
    bool m_cancel = false;
    bool m_finished = false;
    bool m_error = false;

private:
    FixStringT m_count;
    FixStringT m_number;
    FixStringT m_name;
    StringAdgC* m_countField = nullptr;
    StringAdgC* m_numberField = nullptr;
    StringAdgC* m_nameField = nullptr;
    ApplCmdC m_buttonCommand;
    ButtonAdgC* m_button = nullptr;
};
