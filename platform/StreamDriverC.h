#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <set>

// Base of the simulated stream drivers of the instrument ("BUZ1:", "TMP1:",
// "KDM1:", "DSK1:"): one process-wide object per device, answering the
// device-control requests the device services send and keeping what they
// did visible to tests. Tests may take a device away (opening it fails) or
// make it refuse requests, all of them or single codes.
namespace plat
{

class StreamDriverC
{
public:
    virtual ~StreamDriverC() = default;

    // Like the platform's device control: true on success, with the number
    // of output bytes written. Refused when the driver refuses the code, or
    // the buffers do not fit the request.
    bool ioControl(uint32_t code, const void* in, size_t inSize, void* out, size_t outSize,
                   uint32_t* bytesReturned);

    // Test controls.
    void setPresent(bool present);
    bool isPresent() const;
    void setRefusing(bool refusing);
    void refuseCode(uint32_t code, bool refuse);
    int openCount() const;
    // Back to a present, willing device in its initial state.
    void reset();

protected:
    // Called under the driver's lock; bytesReturned starts at 0.
    virtual bool handle(uint32_t code, const void* in, size_t inSize, void* out, size_t outSize,
                        uint32_t& bytesReturned) = 0;
    virtual void resetState() = 0;

    mutable std::recursive_mutex m_mutex;

private:
    friend class StreamDeviceC;
    bool m_present = true;
    bool m_refusing = false;
    std::set<uint32_t> m_refusedCodes;
    int m_openCount = 0;
};

} // namespace plat
