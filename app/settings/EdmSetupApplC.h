#pragma once
#include <cstdint>

#include "app/framework/UserApplicationC.h"
#include "app/graphics/StatusIconGuardT.h"
#include "app/settings/EsuDataC.h"

// The EDM settings application: start mode 0 opens the settings (1800),
// after the tolerance PIN (1790) while that is on or locked; start mode 1
// the signal dialog (1890). Its dialogs share the settings record, which is
// written back when the application ends with a change, followed by a
// corrections record in the current job. Escape with changes asks first
// (1940); leaving without saving puts the laser pointer and the guide light
// back. The status icons stay out of reach while it lives.
class EdmSetupApplC : public UserApplicationC
{
public:
    EdmSetupApplC(std::uint8_t programCode, std::int32_t mode);
    ~EdmSetupApplC() override;
    EdmSetupApplC(const EdmSetupApplC&) = delete;
    EdmSetupApplC& operator=(const EdmSetupApplC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool start() override;
    bool stop() override;
    virtual void setReflectorHeightSync(bool on);

    EsuDataC& getData() { return m_data; }
    std::int32_t getMode() const { return m_mode; }

private:
    void onEscape(CommandC*& command);
    void save();

    EsuDataC m_data;
    std::int32_t m_mode;
    StatusIconsSaveT m_icons;
};
