#pragma once
#include "devices/SystemUtility/KeyMonitorIC.h"
#include "devices/interface/DunvTypes.h"
#include "platform/StreamDeviceC.h"
#include "platform/SyncEventC.h"

#include <atomic>
#include <cstdint>

// The keyboard and display module "KDM1:": illumination of the one or two
// keyboards, which keyboard produced the last key, touch calibration,
// keyboard versions and types and the keyboard images of the loader.
// Keyboards are numbered 1 and 2 where an operation says k, and by module
// index 0 and 1 where it says index.
class KeyMonitorC : public KeyMonitorIC
{
public:
    static constexpr uint16_t LIGHT_WAKE_LEVEL = 60;
    static constexpr uint32_t LIGHT_WAKE_MS = 500;

    // Created on first call and installed as the key-monitor provider.
    static KeyMonitorC* getInstance();
    static KeyMonitorC* existingInstance();
    static void destroyInstance();

    bool init();

    bool isLightOn(int index) override;
    short lightOff(int index);
    short lightOn(int index) override;
    short setBrightness(short level);
    short getKeyState(unsigned char& index) override;

    short getKeyboardSwVersion(int k, FwVersionT& version);
    short getKeyboardVersion(int k, FwVersionT& version);
    short getKeyboardType(unsigned char& type, int k);
    short uploadFirmware(int k, const void* data, uint32_t byteLength);
    short uploadLoader(int k, const void* data, uint32_t byteLength);
    bool startTouchCalibration() override;
    short prepareEdmUpdate();

    short level() const { return m_level.load(); }

    // The 16-bit version word as the module answers it: printed "%x", the
    // second character is the main version, the third and fourth the sub
    // version; build 0; the other fields are left alone.
    static void decodeVersionWord(uint16_t word, FwVersionT& version);

private:
    KeyMonitorC() = default;
    ~KeyMonitorC() override = default;

    bool setLight(uint32_t channel, uint16_t level);
    short readVersion(uint32_t code, int k, FwVersionT& version);
    short upload(uint32_t code, int k, const void* data, uint32_t byteLength);

    plat::StreamDeviceC m_module;
    std::atomic<bool> m_lightOn[2] = {true, true};
    std::atomic<short> m_level{0};
    plat::SyncEventC m_keypadEvent;
    plat::SyncEventC m_touchEvent;
};
