#pragma once
#include <cstdint>

#include "app/framework/UserApplicationC.h"
#include "app/graphics/StatusIconGuardT.h"

class DialogAdgC;
class EventC;

// The system information (tools menu and status bar): its dialog 950 is
// built on the first start and kept while the software or hardware
// information or the common settings run above it, so the job browser stays
// where the operator left it. The status-bar icons are out of reach while
// the application lives.
class MenuSysInfoApplC : public UserApplicationC
{
public:
    MenuSysInfoApplC();
    ~MenuSysInfoApplC() override;
    MenuSysInfoApplC(const MenuSysInfoApplC&) = delete;
    MenuSysInfoApplC& operator=(const MenuSysInfoApplC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    bool start() override;
    bool stop() override;

    void setInitialPage(std::int32_t page) { m_initialPage = page; }

    // A measuring key (25, 26) or the function-key menu key (27) that the
    // dialog answered with a command: the command becomes a no-op and the
    // alarm sounds, so no measurement starts from an information screen.
    static void refuseMeasuringKey(const EventC* event, CommandC*& command);

private:
    DialogAdgC* m_kept;
    std::int32_t m_initialPage;
    StatusIconsSaveT m_icons;
};
