#include "app/services/FaultShutDownDlgC.h"

#include "app/services/SystemMsgBoxTable.h"

FaultShutDownDlgC::FaultShutDownDlgC(std::uint32_t number) : TableMsgBoxC(systemMsgBoxTable().get(6520))
{
    FixStringT& text = fieldText(0);
    text.loadText(PREFIX_TEXT);
    FixStringT digits;
    digits.format("%u", static_cast<unsigned>(number));
    text.append(digits);
}

FaultShutDownDlgC::~FaultShutDownDlgC() = default;
