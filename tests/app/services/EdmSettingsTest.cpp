// The EDM settings on the real pools, job files and the layouts of the
// language file: what a load normalises, that an unchanged record writes
// nothing and records no corrections, the order and the corrections record
// of a stored change, leaving without saving, the switch between prism and
// reflectorless, the user prism's constant, a meter without reflectorless
// mode, the signal dialog's bar and beeps, the reset, the ppm and
// atmosphere dialogs and a laser pointer that cannot be switched.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RecordingFixture.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/NumericAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/NopCmdC.h"
#include "app/settings/EdmSetupApplC.h"
#include "app/settings/EsuAtmosDlgC.h"
#include "app/settings/EsuDataC.h"
#include "app/settings/EsuLasrDlgC.h"
#include "app/settings/EsuPpmDlgC.h"
#include "app/settings/EsuSaveDlgC.h"
#include "app/settings/EsuSetDlgC.h"
#include "app/settings/EsuSigWarningDlgC.h"
#include "app/settings/EsuSignalDlgC.h"
#include "app/settings/EsuPrsCDlgC.h"
#include "app/settings/EsuTermDlgC.h"
#include "app/settings/SettingsServicesC.h"
#include "app/services/StartupPin.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "devices/Units/UnitConversionC.h"

namespace
{
using namespace recording;

// The real pools, noting every write ("S" status, "V" system value) and
// refusing the statuses the test names.
class WritesD : public StatusPoolIC
{
public:
    explicit WritesD(StatusPoolIC* real, std::vector<std::string>& log) : m_real(real), m_log(log) {}
    short getStatus(unsigned short id, short& value) override { return m_real->getStatus(id, value); }
    short setStatus(unsigned short id, short value) override
    {
        if (std::find(refused.begin(), refused.end(), id) != refused.end())
            return 5;
        m_log.push_back("S" + std::to_string(id));
        return m_real->setStatus(id, value);
    }
    short getStatusInfo(unsigned short id, unsigned short& maximum, bool& readable, bool& writable,
                        bool& fixed) override
    {
        return m_real->getStatusInfo(id, maximum, readable, writable, fixed);
    }
    std::vector<unsigned short> refused;

private:
    StatusPoolIC* m_real;
    std::vector<std::string>& m_log;
};

class ValueWritesD : public ObservationD
{
public:
    ValueWritesD(SPLMgrIC* real, std::vector<std::string>& log) : ObservationD(real), m_log(log) {}
    short setSysValue(unsigned short id, double value, bool convert, int caller, VALUE_RELATION relation) override
    {
        m_log.push_back("V" + std::to_string(id));
        return ObservationD::setSysValue(id, value, convert, caller, relation);
    }

private:
    std::vector<std::string>& m_log;
};

class EdmSettingsTest : public RecordingFixture
{
protected:
    void SetUp() override
    {
        RecordingFixture::SetUp();
        m_realPool = StatusPoolIC::instance();
        m_pool = std::make_unique<WritesD>(m_realPool, m_log);
        StatusPoolIC::install(m_pool.get());
        m_values = std::make_unique<ValueWritesD>(m_observation.get(), m_log);
        SPLMgrIC::install(m_values.get());
        SettingsServicesC::installIfEmpty();
        UnitConversionC::getInstance();
        for (const auto& [id, v] : std::vector<std::pair<unsigned short, short>>{
                 {161, 0}, {130, 1}, {36, 0}, {35, 0}, {110, 0}, {30, 1}, {43, 0}, {42, 0}})
            ASSERT_EQ(devSetStatus(id, v), 0) << id;
        ASSERT_EQ(devSetSysValue(TOLERANCE_PIN_STATE_VALUE, 0, false), 0);
        m_log.clear();
    }
    void TearDown() override
    {
        SettingsServicesC::destroyInstance();
        SPLMgrIC::install(m_observation.get());
        StatusPoolIC::install(m_realPool);
        RecordingFixture::TearDown();
    }
    int corrections() const
    {
        int n = 0;
        for (const RecordingRowT& row : rows())
            n += row.type == FS_ITEM_CORRECTIONS ? 1 : 0;
        return n;
    }
    int position(const std::string& write) const
    {
        const auto it = std::find(m_log.begin(), m_log.end(), write);
        return it == m_log.end() ? -1 : static_cast<int>(it - m_log.begin());
    }
    // The application as the settings menu starts it, on its settings dialog.
    EsuSetDlgC& startSettings(EdmSetupApplC& application)
    {
        EXPECT_TRUE(application.start());
        auto* dialog = dynamic_cast<EsuSetDlgC*>(application.getTopDialog());
        EXPECT_NE(dialog, nullptr);
        dialog->activate();
        return *dialog;
    }
    // Ends the application as OK (1819) does; the operation answered.
    int pressOk(EdmSetupApplC& application, EsuSetDlgC& dialog)
    {
        CommandC* command = nullptr;
        dialog.onSoftkey(EsuSetDlgC::KEY_OK, command);
        {
            // The save box closes itself after 100 ms of the manual clock.
            entry::ClockPumpC pump(m_clock, 20);
            application.filterCommand(command);
        }
        const ApplCmdC* end = dynamic_cast<ApplCmdC*>(command);
        const int operation = end != nullptr ? end->getOperation() : -1;
        delete command;
        return operation;
    }
    static void pick(SelectionListAdgC& list, const std::vector<TEXT_ID>& texts, TEXT_ID text)
    {
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (texts[i] == text)
                list.select(static_cast<std::uint16_t>(i));
    }

    std::vector<std::string> m_log;
    StatusPoolIC* m_realPool = nullptr;
    std::unique_ptr<WritesD> m_pool;
    std::unique_ptr<ValueWritesD> m_values;
};

TEST_F(EdmSettingsTest, LoadShowsAndSavesTheNormalisedEdmMode)
{
    const struct
    {
        short loaded;
        short shown;
    } cases[] = {{8, 5}, {12, 0}, {2, 0}, {3, 0}, {4, 5}, {6, 6}, {1, 1}, {10, 10}};
    for (const auto& c : cases)
    {
        ASSERT_EQ(devSetStatus(161, c.loaded), 0);
        EsuDataC data;
        data.load();
        EXPECT_EQ(data.values().edmMode, c.shown) << c.loaded;
        EXPECT_EQ(data.loaded().edmMode, c.loaded);
        EXPECT_EQ(data.isChanged(), c.loaded != c.shown) << c.loaded;
        data.apply();
        EXPECT_EQ(status(161), c.shown) << c.loaded;
    }
}

TEST_F(EdmSettingsTest, LeavingUnchangedWritesNothingAndRecordsNoCorrections)
{
    const int before = corrections();
    EdmSetupApplC application(100, 0);
    EsuSetDlgC& dialog = startSettings(application);
    m_log.clear();
    EXPECT_EQ(pressOk(application, dialog), APPL_OP_END);
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "S161"), 0);
    EXPECT_EQ(position("V525"), -1);
    EXPECT_EQ(corrections(), before);
    EXPECT_EQ(std::count(m_factory.shown.begin(), m_factory.shown.end(), EsuSaveDlgC::BOX_ID), 0);
    application.stop();
}

TEST_F(EdmSettingsTest, AStoredChangeIsWrittenInOrderWithOneCorrectionsRecord)
{
    const int before = corrections();
    EdmSetupApplC application(100, 0);
    EsuSetDlgC& dialog = startSettings(application);
    application.getData().values().individualPpm = 12.0;
    pick(dialog.getPrismList(), dialog.listTexts(EsuSetDlgC::PRISM_LIST), 5);
    dialog.onPrismType();
    m_log.clear();
    EXPECT_EQ(pressOk(application, dialog), APPL_OP_END);
    EXPECT_EQ(std::count(m_factory.shown.begin(), m_factory.shown.end(), EsuSaveDlgC::BOX_ID), 1);
    // Statuses, then the prism constants, the ppm. (The corrections the
    // device services store between them need the calculation library,
    // which the headless run has.)
    const int order[] = {position("S161"), position("S130"), position("S36"), position("S35"),
                         position("V422"), position("V525")};
    for (std::size_t i = 0; i < std::size(order); ++i)
        EXPECT_GE(order[i], 0) << i;
    EXPECT_TRUE(std::is_sorted(std::begin(order), std::end(order)));
    EXPECT_EQ(status(130), 2);
    EXPECT_EQ(value(525), 12.0);
    EXPECT_EQ(corrections(), before + 1);
    application.stop();
}

TEST_F(EdmSettingsTest, EscapeAfterOnlyTheLaserAsksAndPutsTheLaserBack)
{
    EdmSetupApplC application(100, 0);
    EsuSetDlgC& dialog = startSettings(application);
    pick(dialog.getLaserList(), dialog.listTexts(EsuSetDlgC::LASER_LIST), EsuSetDlgC::TEXT_ON);
    dialog.onLaser();
    EXPECT_EQ(status(36), 1);
    EXPECT_TRUE(application.getData().isChanged());
    // The question (1940): the first softkey leaves without saving.
    pushKey(KEY_SOFT1);
    KeyEvtC* escape = keyEvent(KEY_ESC);
    CommandC* command = nullptr;
    const int before = corrections();
    application.handleEvent(escape, command);
    delete escape;
    const ApplCmdC* end = dynamic_cast<ApplCmdC*>(command);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->getOperation(), APPL_OP_END);
    delete command;
    EXPECT_EQ(m_factory.shown.back(), EsuTermDlgC::BOX_ID);
    EXPECT_EQ(status(36), 0);
    EXPECT_TRUE(application.getData().isDiscarded());
    EXPECT_EQ(corrections(), before);
    application.stop();
}

TEST_F(EdmSettingsTest, ReflectorlessKeepsTheHeightAndForcesPrismTypeFive)
{
    ASSERT_EQ(devSetSysValue(87, 1.6, false), 0);
    EdmSetupApplC application(100, 0);
    EsuSetDlgC& dialog = startSettings(application);
    EsuDataC::ValuesT& v = application.getData().values();
    pick(dialog.getEdmList(), dialog.listTexts(EsuSetDlgC::EDM_LIST), 78);
    dialog.onEdmMode();
    EXPECT_EQ(v.edmMode, 6);
    EXPECT_EQ(v.reflectorHeight, 0.0);
    EXPECT_EQ(v.otherReflectorHeight, 1.6);
    EXPECT_EQ(v.prismType, 5);
    EXPECT_EQ(dialog.listTexts(EsuSetDlgC::PRISM_LIST), (std::vector<TEXT_ID>{9}));
    EXPECT_FALSE(dialog.isEditable(EsuSetDlgC::PRISM_LIST));
    EXPECT_FALSE(dialog.isEditable(EsuSetDlgC::CONSTANT_FIELD));
    pick(dialog.getEdmList(), dialog.listTexts(EsuSetDlgC::EDM_LIST), 74);
    dialog.onEdmMode();
    EXPECT_EQ(v.reflectorHeight, 1.6);
    EXPECT_TRUE(dialog.isEditable(EsuSetDlgC::PRISM_LIST));
    application.stop();
}

TEST_F(EdmSettingsTest, TheUserPrismConstantIsClampedWithABeep)
{
    EdmSetupApplC application(100, 0);
    EsuSetDlgC& dialog = startSettings(application);
    pick(dialog.getPrismList(), dialog.listTexts(EsuSetDlgC::PRISM_LIST), EsuSetDlgC::TEXT_USER_PRISM);
    dialog.onPrismType();
    EXPECT_TRUE(dialog.isEditable(EsuSetDlgC::CONSTANT_FIELD));
    const int beeps = calls("beepAlarm");
    dialog.setConstantMm(1000.0);
    dialog.onPrismConstant(EsuSetDlgC::CONSTANT_FIELD);
    EXPECT_EQ(calls("beepAlarm"), beeps + 1);
    EXPECT_NEAR(dialog.getConstantMm(), 999.9, 1e-9);
    EXPECT_EQ(pressOk(application, dialog), APPL_OP_END);
    EXPECT_NEAR(value(58), 0.9999, 1e-12);
    EXPECT_NEAR(value(422), 0.9999, 1e-12);
    application.stop();
    // A fixed prism's constant is not edited: its box.
    EdmSetupApplC again(100, 0);
    EsuSetDlgC& second = startSettings(again);
    pick(second.getPrismList(), second.listTexts(EsuSetDlgC::PRISM_LIST), 4);
    second.onPrismType();
    pushKey(KEY_ESC);
    second.setConstantMm(5.0);
    second.onPrismConstant(EsuSetDlgC::CONSTANT_FIELD);
    drainPending();
    EXPECT_EQ(m_factory.shown.back(), EsuPrsCDlgC::BOX_ID);
    EXPECT_NEAR(second.getConstantMm(), -34.4, 1e-9);
    again.stop();
}

TEST_F(EdmSettingsTest, AMeterOfTypeOneHasFourModesAndNoLaser)
{
    ASSERT_EQ(devSetStatus(110, 1), 0);
    ASSERT_EQ(devSetStatus(161, 7), 0);
    EdmSetupApplC application(100, 0);
    EsuSetDlgC& dialog = startSettings(application);
    EXPECT_EQ(dialog.listTexts(EsuSetDlgC::EDM_LIST), (std::vector<TEXT_ID>{74, 75, 76, 77}));
    EXPECT_EQ(application.getData().values().edmMode, 0);
    EXPECT_FALSE(dialog.isEditable(EsuSetDlgC::LASER_LIST));
    EXPECT_FALSE(dialog.isEditable(EsuSetDlgC::LASER_LABEL));
    EXPECT_FALSE(dialog.isEditable(EsuSetDlgC::GUIDE_LIST));
    application.stop();
}

TEST_F(EdmSettingsTest, TheSignalBarAndItsBeeps)
{
    const struct
    {
        double raw;
        short mode;
        float fraction;
    } cases[] = {{5.0, 0, 0.0f}, {58.0, 0, 0.5f}, {200.0, 1, 1.0f}, {58.0, 6, 0.58f}, {150.0, 7, 1.0f},
                 {-3.0, 9, 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(EsuSignalDlgC::fractionOf(c.raw, c.mode), c.fraction, 1e-6) << c.raw << " " << c.mode;

    ASSERT_EQ(devSetStatus(30, 0), 0);
    EsuDataC data;
    data.load();
    EsuSignalDlgC dialog(data, 1);
    dialog.activate();
    EXPECT_TRUE(dialog.getTimer().isRunning());
    EXPECT_EQ(dialog.getTimer().getPeriod(), EsuSignalDlgC::TICK_MS);
    // Strong: every tick; middling: the fifth; weak: never.
    const struct
    {
        double raw;
        int beeps;
    } ticks[] = {{60.0, 5}, {20.0, 1}, {10.0, 0}};
    for (const auto& t : ticks)
    {
        m_observation->values[EsuSignalDlgC::SV_SIGNAL] = t.raw;
        const int before = calls("beepNormal");
        for (int i = 0; i < 5; ++i)
        {
            CommandC* command = nullptr;
            dialog.onTimer(command);
            delete command;
        }
        EXPECT_EQ(calls("beepNormal") - before, t.beeps) << t.raw;
    }
    EXPECT_EQ(status(30), 0);
    dialog.deactivate();
}

TEST_F(EdmSettingsTest, AnUnreadableSignalShowsItsBoxAndGoesBackToTheSettings)
{
    EsuDataC data;
    data.load();
    EsuSignalDlgC dialog(data, 1);
    m_observation->values[EsuSignalDlgC::SV_SIGNAL] = 0.0;
    m_observation->failing[EsuSignalDlgC::SV_SIGNAL] = 5;
    pushKey(KEY_ESC);
    CommandC* command = nullptr;
    dialog.onTimer(command);
    drainPending();
    EXPECT_EQ(m_factory.shown.back(), EsuSigWarningDlgC::BOX_ID);
    auto* replace = dynamic_cast<DlgCmdC*>(command);
    ASSERT_NE(replace, nullptr);
    EXPECT_EQ(replace->getOperation(), DLG_OP_REPLACE);
    ASSERT_NE(replace->getDialog(), nullptr);
    EXPECT_EQ(replace->getDialog()->getId(), EsuSetDlgC::DIALOG_ID);
    delete replace->getDialog();
    delete command;
}

TEST_F(EdmSettingsTest, ResetWritesTheDefaultsAtOnceAndKeepsTheOtherHeight)
{
    ASSERT_EQ(devSetSysValue(420, 1.25, false), 0);
    ASSERT_EQ(devSetSysValue(525, 30.0, false), 0);
    ASSERT_EQ(devSetStatus(130, 2), 0);
    EdmSetupApplC application(100, 0);
    EsuSetDlgC& dialog = startSettings(application);
    pushKey(KEY_SOFT1);
    CommandC* command = nullptr;
    dialog.onSoftkey(EsuSetDlgC::KEY_RESET, command);
    drainPending();
    EXPECT_EQ(value(525), 0.0);
    EXPECT_EQ(status(130), 1);
    EXPECT_EQ(value(420), 1.25);
    const ApplCmdC* end = dynamic_cast<ApplCmdC*>(command);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->getOperation(), APPL_OP_END);
    delete command;
    application.stop();
}

TEST_F(EdmSettingsTest, ThePpmDialogPutsBackOrKeeps)
{
    EsuDataC data;
    data.load();
    data.values().individualPpm = 4.0;
    for (std::int16_t key : {EsuPpmDlgC::KEY_BACK, EsuPpmDlgC::KEY_OK})
    {
        EsuPpmDlgC dialog(data);
        data.values().individualPpm = 17.0;
        CommandC* command = nullptr;
        dialog.onSoftkey(key, command);
        auto* replace = dynamic_cast<DlgCmdC*>(command);
        ASSERT_NE(replace, nullptr);
        EXPECT_EQ(replace->getDialog()->getId(), EsuSetDlgC::DIALOG_ID);
        delete replace->getDialog();
        delete command;
        EXPECT_EQ(data.values().individualPpm, key == EsuPpmDlgC::KEY_BACK ? 4.0 : 17.0);
    }
}

TEST_F(EdmSettingsTest, PressureAndHeightLimitsFollowThePressureUnit)
{
    const struct
    {
        short unit;
        const char* text;
        double minimum;
        double maximum;
        double lowest;
        double highest;
    } cases[] = {
        {1, "mmHg", 225, 975, -1990.441849, 9725.591332},
        {2, "mbar", 300, 1300, -1991.118211, 9724.914969},
        {4, "inHg", 8.8, 38.4, -1993.391473, 9778.321375},
        {0, "hPa ", 300, 1300, -1991.118211, 9724.914969},
        {3, "hPa ", 300, 1300, -1991.118211, 9724.914969},
    };
    EsuDataC data;
    data.load();
    for (const auto& c : cases)
    {
        ASSERT_EQ(devSetStatus(43, c.unit), 0);
        EsuAtmosDlgC dialog(data);
        EXPECT_EQ(narrow(dialog.getPressureUnit()), c.text);
        double minimum = 0.0;
        double maximum = 0.0;
        dialog.getPressureField().getRange(minimum, maximum);
        EXPECT_EQ(minimum, c.minimum);
        EXPECT_EQ(maximum, c.maximum);
        dialog.getHeightField().getRange(minimum, maximum);
        EXPECT_EQ(minimum, c.lowest);
        EXPECT_EQ(maximum, c.highest);
    }
}

TEST_F(EdmSettingsTest, TheAtmosphereKeepsTheWetTemperatureWithoutAHumidity)
{
    EsuDataC data;
    data.load();
    data.values().wetTemperature = 5.5;
    EsuAtmosDlgC dialog(data);
    dialog.activate();
    EXPECT_FALSE(dialog.getRelativeHumidity() < INVALID_DOUBLE);
    dialog.recompute(false);
    EXPECT_EQ(data.values().wetTemperature, 5.5);
    CommandC* command = nullptr;
    dialog.onSoftkey(EsuAtmosDlgC::KEY_DEFAULT, command);
    delete command;
    EXPECT_EQ(data.values().pressure, 1013.25);
    EXPECT_EQ(data.values().dryTemperature, 12.0);
    EXPECT_EQ(data.values().wetTemperature, EsuDataC::DEFAULT_WET_TEMPERATURE);
}

TEST_F(EdmSettingsTest, ALaserThatCannotBeSwitchedShowsItsBox)
{
    m_pool->refused = {36};
    EdmSetupApplC application(100, 0);
    EsuSetDlgC& dialog = startSettings(application);
    pushKey(KEY_ESC);
    pick(dialog.getLaserList(), dialog.listTexts(EsuSetDlgC::LASER_LIST), EsuSetDlgC::TEXT_ON);
    dialog.onLaser();
    drainPending();
    EXPECT_EQ(m_factory.shown.back(), EsuLasrDlgC::BOX_ID);
    EXPECT_EQ(application.getData().values().laserPointer, 0);
    application.stop();
    // The laser quick function's box is the same.
    pushKey(KEY_ESC);
    EXPECT_TRUE(SettingsServicesIC::instance()->runLaserPointerFailedBox());
    drainPending();
    EXPECT_EQ(m_factory.shown.back(), EsuLasrDlgC::BOX_ID);
}

TEST_F(EdmSettingsTest, TheTolerancePinComesFirstInModeZero)
{
    ASSERT_EQ(devSetSysValue(TOLERANCE_PIN_STATE_VALUE, 1, false), 0);
    EdmSetupApplC settings(100, 0);
    ASSERT_TRUE(settings.start());
    EXPECT_EQ(settings.getTopDialog()->getId(), 1790);
    settings.stop();
    EdmSetupApplC signal(100, 1);
    ASSERT_TRUE(signal.start());
    EXPECT_EQ(signal.getTopDialog()->getId(), EsuSignalDlgC::DIALOG_ID);
    signal.stop();
    EdmSetupApplC none(100, 2);
    EXPECT_FALSE(none.start());
}
} // namespace
