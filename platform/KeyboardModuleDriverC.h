#pragma once
#include "platform/StreamDriverC.h"

#include <utility>
#include <vector>

namespace plat
{

// The record of the two image requests (keyboard firmware and keyboard
// loader). On the instrument the image address is a 32-bit word; on this
// host it is a pointer, so the record holds one.
struct KdmImageRequestT
{
    const void* data = nullptr;
    uint16_t words = 0; // image length in 16-bit words
    uint16_t unused = 0;
    uint32_t index = 0; // keyboard 1 is 0, keyboard 2 is 1
};

// The simulated keyboard and display module "KDM1:": illumination of two
// keyboards, the source of the last key, keyboard versions and types, image
// uploads, touch calibration and the EDM-update request.
class KeyboardModuleDriverC : public StreamDriverC
{
public:
    static constexpr uint32_t IOCTL_SET_LIGHT = 0x80002094;
    static constexpr uint32_t IOCTL_KEY_SOURCE = 0x800020a8;
    static constexpr uint32_t IOCTL_SW_VERSION = 0x80002084;
    static constexpr uint32_t IOCTL_TESTED_VERSION = 0x80002088;
    static constexpr uint32_t IOCTL_TYPE = 0x8000208c;
    static constexpr uint32_t IOCTL_FIRMWARE_IMAGE = 0x8000207c;
    static constexpr uint32_t IOCTL_LOADER_IMAGE = 0x80002080;
    static constexpr uint32_t IOCTL_TOUCH_CALIBRATION = 0x80002098;
    static constexpr uint32_t IOCTL_PREPARE_EDM_UPDATE = 0x800020a4;

    struct UploadT
    {
        uint32_t code = 0;
        uint32_t index = 0;
        std::vector<uint8_t> bytes;
    };

    static KeyboardModuleDriverC& instance();

    // Illumination level of keyboard 0 or 1 (0 = off); initially 0.
    int lightLevel(int index) const;
    // Every illumination request as (channel, level), in order.
    std::vector<std::pair<uint32_t, uint16_t>> lightRequests() const;
    void clearLightRequests();

    void setKeySource(uint8_t index);
    void setVersionWords(int index, uint16_t software, uint16_t tested);
    void setType(int index, uint16_t type);
    std::vector<UploadT> uploads() const;
    int touchCalibrations() const;
    int edmUpdatePreparations() const;

protected:
    bool handle(uint32_t code, const void* in, size_t inSize, void* out, size_t outSize,
                uint32_t& bytesReturned) override;
    void resetState() override;

private:
    int m_level[2] = {0, 0};
    std::vector<std::pair<uint32_t, uint16_t>> m_lightRequests;
    uint8_t m_keySource = 0;
    uint16_t m_software[2] = {0x1203, 0x1203};
    uint16_t m_tested[2] = {0x1203, 0x1203};
    uint16_t m_type[2] = {0x103, 0x103};
    std::vector<UploadT> m_uploads;
    int m_touchCalibrations = 0;
    int m_edmPreparations = 0;
};

} // namespace plat
