#pragma once
#include <cstdint>

#include "app/graphics/StatusIconGuardT.h"
#include "app/settings/InfoApplBaseC.h"

// The system information (tools menu and status bar): its dialog 950 is
// built on the first start and kept while the software or hardware
// information or the common settings run above it, so the job browser stays
// where the operator left it. The status-bar icons are out of reach while
// the application lives.
class MenuSysInfoApplC : public InfoApplBaseC
{
public:
    MenuSysInfoApplC();
    ~MenuSysInfoApplC() override;

    bool stop() override;

    void setInitialPage(std::int32_t page) { m_initialPage = page; }

protected:
    DialogAdgC* takeDialog() override;
    void dropDialog(DialogAdgC* dialog) override;

private:
    DialogAdgC* m_kept;
    std::int32_t m_initialPage;
    StatusIconsSaveT m_icons;
};
