#pragma once
// Doubles of the serial record path shared by the service tests: the
// exchange formats (the record template asked for, the active code list),
// the GSI encoder (the template as the line; what was printed to data.tmp)
// and the channel holder (what was sent; the reply "w" is answered with a
// line when asked).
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
// The record template names its word list (corrections have none); a
// failing template answers that code.
class FormatsD : public ExchangeFormatsIC
{
public:
    bool truncateCodeList(std::int32_t, bool) override { return true; }
    short buildPrintFormatTemplate(char* buffer, std::size_t size, std::int32_t wordList, std::int32_t) override
    {
        wordLists.push_back(wordList);
        // Corrections have no GSI line, as in the product.
        if (wordList == 18)
            buffer[0] = '\0';
        else
            std::snprintf(buffer, size, "GSI record of word list %d", static_cast<int>(wordList));
        return failing;
    }
    bool setActiveCodeListNo(std::int32_t number) override
    {
        activeLists.push_back(number);
        return true;
    }
    void frameOutputLine(char*) override {}
    std::vector<std::int32_t> wordLists;
    std::vector<std::int32_t> activeLists;
    short failing = 0;
};

class PrinterD : public GsiCodecIC
{
public:
    // The template is the line; an empty template gives none (26).
    short scanPrintFormat_GSI8(char* formatTemplate, unsigned short size, char* line) override
    {
        if (formatTemplate[0] == '\0')
            return 26;
        std::snprintf(line, size, "%s\r\n", formatTemplate);
        return 0;
    }
    short scanPrintFormat_GSI16(char* formatTemplate, unsigned short size, char* line) override
    {
        return scanPrintFormat_GSI8(formatTemplate, size, line);
    }
    short GSIWordToSystem(const char*, unsigned short&, char*, double&, SPL_UNIT&) override { return 1; }
    short printFormat(char* text) override
    {
        printed.push_back(text);
        return 0;
    }
    unsigned long getCutWordCount() const override { return 0; }
    std::vector<std::string> printed;
};

class ChannelD : public ComChannelHolderIC
{
public:
    short send(const char* text) override
    {
        sent.push_back(text);
        if (answer && sent.back() == "w")
            EventMgrC::getInstance()->SendEvent(TSCOMStrEventC("ok"));
        return 0;
    }
    std::vector<std::string> sent;
    bool answer = false;
};
} // namespace serialdoubles
