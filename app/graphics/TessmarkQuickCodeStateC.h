#pragma once
#include <cstdint>

#include "app/graphics/QuickCodeStateInterfaceC.h"

// The quick-code switch of this instrument; off until switched on.
class QELM_API TessmarkQuickCodeStateC : public QuickCodeStateInterfaceC
{
public:
    static TessmarkQuickCodeStateC* getInstance();
    static void deleteInstance();

    bool isQuickCodeOn() const override { return m_on != 0; }
    void setQuickCodeOn(bool on) override { m_on = on ? 1 : 0; }

private:
    TessmarkQuickCodeStateC() = default;
    static TessmarkQuickCodeStateC* s_instance;
    std::uint8_t m_on = 0;
};
