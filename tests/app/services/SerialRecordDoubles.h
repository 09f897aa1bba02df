#pragma once
// Doubles of the serial record path shared by the service tests: the
// exchange formats (the record template asked for, the active code list),
// the GSI printer (what was printed) and the channel holder (what was sent;
// a sent reply is answered with a line when asked).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/services/ExchangeFormatsIC.h"
#include "devices/EventMgr/EventMgrC.h"
#include "devices/SystemUtility/GsiCodecIC.h"
#include "devices/channels/ComChannelHolderIC.h"
#include "devices/interface/TSCOMStrEventC.h"

namespace serialdoubles
{
// The record template names its word list; a failing template answers that code.
class FormatsD : public ExchangeFormatsIC
{
public:
    bool truncateCodeList(std::int32_t, bool) override { return true; }
    short buildPrintFormatTemplate(char* buffer, std::size_t size, std::int32_t wordList, std::int32_t) override
    {
        wordLists.push_back(wordList);
        std::snprintf(buffer, size, "GSI record of word list %d", static_cast<int>(wordList));
        return failing;
    }
    bool setActiveCodeListNo(std::int32_t number) override
    {
        activeLists.push_back(number);
        return true;
    }
    std::vector<std::int32_t> wordLists;
    std::vector<std::int32_t> activeLists;
    short failing = 0;
};

class PrinterD : public GsiCodecIC
{
public:
    short scanPrintFormat_GSI8(char*, unsigned short, char*) override { return 1; }
    short scanPrintFormat_GSI16(char*, unsigned short, char*) override { return 1; }
    short GSIWordToSystem(const char*, unsigned short&, char*, double&, SPL_UNIT&) override { return 1; }
    short printFormat(char* text) override
    {
        printed.push_back(text);
        return 0;
    }
    std::vector<std::string> printed;
};

class ChannelD : public ComChannelHolderIC
{
public:
    short send(const char* text) override
    {
        sent.push_back(text);
        if (answer)
            EventMgrC::getInstance()->SendEvent(TSCOMStrEventC("ok"));
        return 0;
    }
    std::vector<std::string> sent;
    bool answer = false;
};
} // namespace serialdoubles
