#pragma once
#include <cstdint>

#include "app/exchange/serial/HandleRS232C.h"
#include "app/online/SerialListApplC.h"

class FormatListC;

// FORM/CONF/LIST: the output formats from index 0 on, ASCII (index 3) left
// out, which the serial interface cannot send.
class FormConfListC : public SerialListApplC, public HandleRS232C
{
public:
    FormConfListC();
    ~FormConfListC() override;

protected:
    void sendFirstLine() override;
    bool sendNextLine() override;

private:
    bool sendIndex(std::int32_t index);

    FormatListC* m_formats = nullptr;
    bool m_created = false;
    std::int32_t m_index = 0;
    char m_name[21] = {};
    std::uint16_t m_kind = 0;
    std::uint16_t m_order = 0;
};
