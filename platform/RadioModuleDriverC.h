#pragma once
#include "platform/StreamDriverC.h"

#include <functional>

namespace plat
{

// The power driver "BTM1:" of the two radio modules: control codes switch
// the ESP32 module and the Bluetooth master module on and off. It keeps
// each module's power state and tells an observer (the in-process
// simulator follows it). Both modules start off.
class RadioModuleDriverC : public StreamDriverC
{
public:
    static constexpr uint32_t IOCTL_MASTER_ON = 0x222020;
    static constexpr uint32_t IOCTL_MASTER_OFF = 0x222024;
    static constexpr uint32_t IOCTL_ESP32_ON = 0x222028;
    static constexpr uint32_t IOCTL_ESP32_OFF = 0x22202C;

    enum ModuleT
    {
        MODULE_ESP32 = 0,
        MODULE_MASTER = 1
    };
    // Called under the driver's lock with the module and its new state.
    using ObserverT = std::function<void(ModuleT module, bool powered)>;

    static RadioModuleDriverC& instance();

    bool isPowered(ModuleT module) const;
    // How often the module was switched on since the last reset.
    int powerOnCount(ModuleT module) const;
    void setObserver(ObserverT observer);

protected:
    bool handle(uint32_t code, const void* in, size_t inSize, void* out, size_t outSize,
                uint32_t& bytesReturned) override;
    void resetState() override;

private:
    bool m_powered[2] = {false, false};
    int m_powerOns[2] = {0, 0};
    ObserverT m_observer;
};

} // namespace plat
