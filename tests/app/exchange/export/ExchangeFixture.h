#pragma once
// The fixture of the exchange formats' tests: the real pools, event source,
// GSI encoder and boxes of the message-box fixture on a fresh instrument
// root, the real output object writing under that root, the provider in its
// slot, and a serial line that notes what was sent and answers a line the
// test names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MsgBoxFixture.h"
#include "app/exchange/export/ExchangeFormatsC.h"
#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/export/TagStackT.h"
#include "app/framework/DevFacade.h"
#include "app/exchange/serial/SerialHandshake.h"
#include "app/storage/FSStorageC.h"
#include "devices/EventMgr/EventMgrC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/GSI/GsiCodecC.h"
#include "devices/GSI/GsiPrintfOutputHelperC.h"
#include "devices/Units/UnitConversionC.h"
#include "devices/SPLMgr/TPLMgrC.h"
#include "devices/channels/ComChannelHolderIC.h"
#include "devices/interface/TSCOMStrEventC.h"

namespace exchangetest
{
// Notes every text sent; answers the line a test names after the sends
// it names (none: silent).
class SerialLineD : public ComChannelHolderIC
{
public:
    short send(const char* text) override
    {
        sent.push_back(text);
        if (!answer.empty() && (answerAfter.empty() || sent.back() == answerAfter))
            EventMgrC::getInstance()->SendEvent(TSCOMStrEventC(answer));
        return result;
    }
    std::vector<std::string> sent;
    std::string answer;
    std::string answerAfter;
    short result = 0;
};

class ExchangeFixture : public msgbox::MsgBoxFixture
{
protected:
    void SetUp() override
    {
        MsgBoxFixture::SetUp();
        std::filesystem::create_directories(m_root.host("Internal Memory/DB"));
        FSMgrIC::install(FSMgrC::getInstance());
        ASSERT_TRUE(TPLMgrC::getInstance()->init());
        // The real temporary pool, GSI encoder and unit conversions in place
        // of the fixture's doubles.
        m_pool = TPLMgrIC::instance();
        m_encoder = GsiCodecIC::instance();
        m_units = UnitConversionIC::instance();
        TPLMgrIC::install(TPLMgrC::getInstance());
        GsiCodecIC::install(GsiCodecC::getInstance());
        UnitConversionIC::install(UnitConversionC::getInstance());
        m_realChannels = ComChannelHolderIC::instance();
        ComChannelHolderIC::install(&m_line);
        ExchangeFormatsC::installIfEmpty();
        resetOutput();
    }
    void TearDown() override
    {
        resetOutput();
        ExchangeFormatsC::destroyInstance();
        ComChannelHolderIC::install(m_realChannels);
        UnitConversionIC::install(m_units);
        GsiCodecIC::install(m_encoder);
        TPLMgrIC::install(m_pool);
        FSStorageC::destroyInstance();
        FSMgrIC::install(&m_files);
        MsgBoxFixture::TearDown();
    }
    static void resetOutput()
    {
        GsiPrintfOutputHelperC::CleanUp();
        deleteTagStack();
        setOutputStatus(0);
        setLineAcknowledgement(false);
        resetSerialHandshake();
    }

    // The output object writing to a file of the root.
    static GsiPrintfOutputHelperC& toFile(const char16_t* name)
    {
        GsiPrintfOutputHelperC* output = GsiPrintfOutputHelperC::Instance();
        output->SetOutputDevice(GsiPrintfOutputHelperC::OUTPUT_FILE);
        output->SetFileName(name);
        return *output;
    }
    static void setLine(const std::string& text)
    {
        std::snprintf(outputLineBuffer(), OUTPUT_LINE_SIZE, "%s", text.c_str());
    }
    std::string fileBytes(const char* relative) const
    {
        std::ifstream in(m_root.host(relative), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    template <class F>
    std::vector<int> boxesOf(F call, int escapes = 3)
    {
        for (int i = 0; i < escapes; ++i)
            pushKey(KEY_ESC);
        const std::size_t before = m_factory.shown.size();
        call();
        drainPending();
        return std::vector<int>(m_factory.shown.begin() + static_cast<long>(before), m_factory.shown.end());
    }
    static short status(unsigned short id)
    {
        short value = -99;
        devGetStatus(id, value);
        return value;
    }
    // The word indices of a GSI line, in order.
    static std::vector<int> words(const std::string& line)
    {
        std::vector<int> out;
        std::istringstream in(line.size() > 0 && line[0] == '*' ? line.substr(1) : line);
        std::string word;
        while (in >> word)
            out.push_back(std::stoi(word.substr(0, 2)));
        return out;
    }

    SerialLineD m_line;
    ComChannelHolderIC* m_realChannels = nullptr;
    TPLMgrIC* m_pool = nullptr;
    GsiCodecIC* m_encoder = nullptr;
    UnitConversionIC* m_units = nullptr;
};
} // namespace exchangetest
