// The distance measurement of the common services end to end (beside the
// free station on the same simulated instrument): the exported
// device interface on the in-process simulator, the simulated EDM measuring
// in a scene. A prism gives the scene's distance, empty sky the EDM's error
// (reported once, nothing kept), a reflectorless wall beyond the short range
// class the range complaint with the distance kept. The boxes show on an
// off-screen display over the instrument's English texts and are answered
// by queued keys; a recording widget factory notes which box each showed.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/adgets/EventQueueC.h"
#include "app/adgets/MsgBoxAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DisplayContextIC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/TamselIC.h"
#include "app/framework/UiServices.h"
#include "app/framework/WidgetFactoryIC.h"
#include "app/graphics/Ansi16x9FntC.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/QuillColorTessmarkDcC.h"
#include "app/graphics/WidgetFactoryC.h"
#include "app/services/MeasurementWrappers.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/interface/CDunvInterface.h"
#include "platform/CoreTypes.h"
#include "platform/DebugOutput.h"
#include "support/SimInstrumentFixture.h"

namespace
{
const char* const DISTANCE_SIM_SCENE = R"(station 1000 2000 100 1.55
orientation 0
rate 20
temperature 15
pressure 1013.25
humidity 60
edm-delay 0
target P1 1050 2080 101.2 0 1.5
polygon 970 2040 99   1000 2030 99   1000 2030 110   970 2040 110
)";

// Notes the id of every dialog shown, then lets the real factory build it.
class DistanceBoxesD : public WidgetFactoryIC
{
public:
    bool createDialogWidgets(DialogAdgC& dialog) override
    {
        shown.push_back(dialog.getId());
        return real != nullptr && real->createDialogWidgets(dialog);
    }
    WidgetFactoryIC* real = nullptr;
    std::vector<int> shown;
};

class DistanceMainD : public TamselIC
{
public:
    void onPeriodicCheck() override {}
    void onStorageCheck() override {}
    void resetMenuStates() override {}
    void rewriteSwitchStatuses() override {}
    bool getBatteryWarningShown() const override { return false; }
    void setBatteryWarningShown(bool) override {}
};

bool distanceSimColour()
{
    return true;
}

class DistanceSimTest : public SimInstrumentFixture
{
protected:
    void SetUp() override
    {
        // Earlier fixtures of this program may leave their file-system double.
        m_previousFiles = FSMgrIC::instance();
        FSMgrIC::install(FSMgrC::getInstance());
        ASSERT_NO_FATAL_FAILURE(startInstrument(DISTANCE_SIM_SCENE));

        // The display the boxes show on.
        setColourDisplayQuery(distanceSimColour);
        std::ifstream language(m_root.host("Application Data/English.lay"), std::ios::binary);
        m_language.assign(std::istreambuf_iterator<char>(language), std::istreambuf_iterator<char>());
        ASSERT_FALSE(m_language.empty());
        loadUiResources(m_language.data(), std::uint32_t(m_language.size()));
        ASSERT_EQ(m_dc.open(), 0);
        m_dc.addFont(Ansi16x9FntC::getInstance());
        DisplayContextIC::install(&m_dc);
        EventQueueIC::install(&m_pending);
        TamselIC::install(&m_main);
        WidgetFactoryC::getInstance();
        m_boxes.real = WidgetFactoryIC::instance();
        WidgetFactoryIC::install(&m_boxes);
        m_display = true;
    }
    void TearDown() override
    {
        if (m_display)
        {
            WidgetFactoryIC::install(m_boxes.real);
            WidgetFactoryC::destroyInstance();
            BitmapStoreC::destroyInstance();
            TamselIC::install(nullptr);
            EventQueueIC::install(nullptr);
            while (EventC* event = m_pending.pop())
                delete event;
            DisplayContextIC::install(nullptr);
            shutdownUiSingletons();
            setColourDisplayQuery(nullptr);
        }
        stopInstrument();
        FSMgrIC::install(m_previousFiles);
    }
    double flag1001()
    {
        char* text = nullptr;
        double display = 0.0;
        double flag = -1.0;
        SPL_UNIT kind = SPL_UNIT_NUMBER;
        char precision = 0;
        devGetTempPoolData(1001, text, display, flag, kind, precision);
        return flag;
    }
    double slopeTo(double e, double n, double h) const
    {
        const double dE = e - m_scene.stationEasting;
        const double dN = n - m_scene.stationNorthing;
        const double dH = h - m_scene.stationHeight - m_scene.instrumentHeight;
        return std::sqrt(dE * dE + dN * dN + dH * dH);
    }
    // Measures with keys queued to answer any box; the boxes shown.
    std::vector<int> measureNotingBoxes(int& result)
    {
        for (int i = 0; i < 3; ++i)
            m_pending.push(new KeyEvtC(KEY_ESC, char16_t(0xFFFF)));
        const std::size_t before = m_boxes.shown.size();
        result = runDistanceMeasurement(0);
        while (EventC* event = m_pending.pop())
            delete event;
        return std::vector<int>(m_boxes.shown.begin() + static_cast<long>(before), m_boxes.shown.end());
    }
    FSMgrIC* m_previousFiles = nullptr;
    std::vector<std::uint8_t> m_language;
    QuillColorTessmarkDcC m_dc;
    EventQueueC m_pending;
    DistanceMainD m_main;
    DistanceBoxesD m_boxes;
    bool m_display = false;
};
} // namespace

TEST_F(DistanceSimTest, PrismSkyAndAReflectorlessWallBeyondItsRangeClass)
{
    const SimSceneC::TargetT& p1 = *m_scene.target("P1");
    ASSERT_EQ(m_dunv->setStatus(161, 0), 0);
    ASSERT_EQ(m_dunv->setStatus(130, 0), 0);
    aimAt(p1.easting, p1.northing, p1.height + p1.reflectorHeight);
    int result = -1;
    EXPECT_EQ(measureNotingBoxes(result), std::vector<int>{});
    EXPECT_EQ(result, 1);
    EXPECT_NEAR(value(31), slopeTo(p1.easting, p1.northing, p1.height + p1.reflectorHeight), 1e-4);
    EXPECT_EQ(flag1001(), 0.0);

    // Empty sky: the EDM's error goes to the dispatch, which names it (no
    // return signal: the signal box, not a bare number); the failure is noted.
    ASSERT_EQ(m_dunv->setStatus(161, 7), 0);
    ASSERT_EQ(m_dunv->setStatus(130, 5), 0);
    m_board->aim(3.14159265358979, 0.5);
    EXPECT_EQ(measureNotingBoxes(result), std::vector<int>{6860}) << "the EDM signal box";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(flag1001(), 1.0);
    unsigned short number = 0;
    EXPECT_EQ(devGetDeviceError(TMC_SENSOR_DEVICE(2), number), 0);
    EXPECT_EQ(number, unsigned(SimEdmC::ERROR_NO_SIGNAL));

    // Reflectorless at the wall, about 38 m away, in the short range class.
    ASSERT_EQ(m_dunv->setStatus(161, 6), 0);
    ASSERT_EQ(m_dunv->setStatus(110, 2), 0);
    aimAt(985.0, 2035.0, 104.0);
    EXPECT_EQ(measureNotingBoxes(result), std::vector<int>{6610});
    EXPECT_EQ(result, 1);
    EXPECT_NEAR(value(31), slopeTo(985.0, 2035.0, 104.0), 1e-4);
    EXPECT_EQ(checkDistanceRange(), 3);
    ASSERT_EQ(m_dunv->setStatus(110, 3), 0);
    EXPECT_EQ(checkDistanceRange(), 0);
}
