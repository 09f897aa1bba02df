#pragma once
#include "platform/StreamDriverC.h"

namespace plat
{

// The control device "BTM1:" of the radio module. It opens, so that the
// radio-module channel can keep its handle; it answers no control request
// yet.
class RadioModuleDriverC : public StreamDriverC
{
public:
    static RadioModuleDriverC& instance();

protected:
    bool handle(uint32_t code, const void* in, size_t inSize, void* out, size_t outSize,
                uint32_t& bytesReturned) override;
    void resetState() override;
};

} // namespace plat
