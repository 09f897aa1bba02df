#pragma once
#include <cstdint>
#include <memory>

#include "app/framework/EventTimerT.h"
#include "app/online/SerialTransferDlgC.h"

class ExportAlnObjC;

// Dialog 8565: an alignment to the computer as alignment-file lines, the
// header at the first "?", one element for each later "?", the end-of-data
// line after the last. An alignment that cannot be loaded is answered with
// reply 1 at the first tick of the dialog's 100 ms timer, which ends the
// transfer.
class AlnSndDlgC : public SerialTransferDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 8565;
    static constexpr std::int32_t TICK_MS = 100;

    explicit AlnSndDlgC(const char* name);
    ~AlnSndDlgC() override;

    void activate() override;
    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;

    bool isAvailable() const { return !m_notAvailable; }
    const EventTimerT& getTimer() const { return m_timer; }

protected:
    void onSerialLine(const char* line, CommandC*& command) override;

private:
    std::unique_ptr<ExportAlnObjC> m_exporter;
    EventTimerT m_timer;
    bool m_activated = false;
    bool m_notAvailable = false;
    bool m_started = false;
    bool m_allSent = false;
};
