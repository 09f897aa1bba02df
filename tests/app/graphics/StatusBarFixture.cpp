#include "StatusBarFixture.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "GraphicsTestSupport.h"
#include "app/framework/DisplayContextIC.h"
#include "app/framework/EventQueueIC.h"
#include "app/framework/StatusBarEvtC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/Ansi16x9FntC.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/StatusBitmaps.h"
#include "app/graphics/TessmarkStatusManagerC.h"
#include "app/graphics/TimeStateWdgC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/SystemUtility/SystemUtilityC.h"
#include "platform/ClockC.h"

namespace sbtest
{
namespace
{
bool alwaysColour()
{
    return true;
}
} // namespace

short StatusValuesC::getStatus(unsigned short id, short& value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_values.find(id);
    value = it != m_values.end() ? it->second : 0;
    return 0;
}

short StatusValuesC::setStatus(unsigned short id, short value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values[id] = value;
    return 0;
}

void CountingDcC::flush()
{
    QuillColorTessmarkDcC::flush();
    if (m_keepFrames)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_frames.push_back(gfx::frameCodes(*this, false, false));
    }
    m_flushes.fetch_add(1);
}

std::vector<std::uint8_t> CountingDcC::frameAt(std::size_t index)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return index < m_frames.size() ? m_frames[index] : std::vector<std::uint8_t>();
}

void StatusBarFixture::SetUp()
{
    plat::ClockC::install(&m_clock);
    setColourDisplayQuery(alwaysColour);
    ASSERT_EQ(m_dc.open(), 0);
    m_dc.addFont(Ansi16x9FntC::getInstance());
    DisplayContextIC::install(&m_dc);
    EventQueueIC::install(&m_queue);
    StatusPoolIC::install(&m_status);
    FSMgrC::getInstance();
    SystemUtilityC::getInstance();
    const std::filesystem::path pictures = std::filesystem::path(ORLA_RESOURCE_DIR) / "Application Data";
    for (const auto& entry : std::filesystem::directory_iterator(pictures))
    {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Status_", 0) == 0 || name.rfind("BusyAnim", 0) == 0)
            gfx::writeHostFile(m_root.host("Application Data/" + name), gfx::readHostFile(entry.path().string()));
    }
    registerStatusBitmaps(m_dc.getCharSize().height);
}

void StatusBarFixture::TearDown()
{
    TessmarkStatusManagerC::deleteInstance();
    TimeStateWdgC::setScreenOverlay(0);
    BitmapStoreC::destroyInstance();
    EditingServicesIC::install(nullptr);
    EventQueueIC::install(nullptr);
    DisplayContextIC::install(nullptr);
    StatusPoolIC::install(nullptr);
    SystemUtilityC::destroyInstance();
    shutdownUiSingletons();
    setColourDisplayQuery(nullptr);
    plat::ClockC::install(nullptr);
}

std::vector<std::uint8_t> StatusBarFixture::frame()
{
    return gfx::frameCodes(m_dc, false, false);
}

void StatusBarFixture::expectFrame(const char* name)
{
    const std::string message = gfx::compareGolden(name, frame(), 320, 240);
    EXPECT_TRUE(message.empty()) << message;
}

std::vector<std::int32_t> StatusBarFixture::takeBarEvents()
{
    std::vector<std::int32_t> types;
    while (EventC* event = m_queue.pop())
    {
        if (const StatusBarEvtC* bar = StatusBarEvtC::fromEvent(event))
            types.push_back(bar->getValue());
        delete event;
    }
    return types;
}

} // namespace sbtest
