#pragma once
// The survey's fixture (real job files, pools, boxes answered from the
// pending queue, the scripted distance measurement, the main object) with
// a stand-in for the set-orientation program: it owns no data of its own,
// builds the measuring dialog 2130 on the test's data and, when the dialog
// asks for the next backsight, enters the next target of the test's list
// and builds a new dialog, as the program does; every result is noted.
#include <cmath>
#include <deque>
#include <memory>
#include <numbers>
#include <vector>

#include "SurveyFixture.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UserApplicationC.h"
#include "app/programs/station/SetOrientationDataT.h"
#include "app/programs/station/SorMeasureDlgC.h"
#include "devices/SPLMgr/SPLMgrC.h"

namespace orientationtest
{
// The pools of the observation double with the values kept with the last
// distance measurement apart, refusing the Hz circle when asked.
class LastMeasurementD : public recording::ObservationD
{
public:
    explicit LastMeasurementD(SPLMgrIC* real) : recording::ObservationD(real) {}
    short getSysValue(unsigned short id, double& display, double& system, int caller,
                      VALUE_RELATION relation) override
    {
        const auto kept = last.find(id);
        if (relation == VALUE_LAST_MEASUREMENT && kept != last.end())
        {
            display = system = kept->second;
            return 0;
        }
        return recording::ObservationD::getSysValue(id, display, system, caller, relation);
    }
    short setSysValue(unsigned short id, double value, bool convert, int caller, VALUE_RELATION relation) override
    {
        if (id == 21 && refuseHz)
            return DEV_RC_REFUSED;
        if (id == 21)
            lastHz = value;
        return recording::ObservationD::setSysValue(id, value, convert, caller, relation);
    }
    short setHzAngle(double value, bool convert) override
    {
        if (refuseHz)
            return DEV_RC_REFUSED;
        lastHz = value;
        return recording::ObservationD::setHzAngle(value, convert);
    }
    std::map<unsigned short, double> last;
    bool refuseHz = false;
    double lastHz = INVALID_DOUBLE;
};

class SorTestApplC : public UserApplicationC
{
public:
    SorTestApplC(SetOrientationDataT& data, std::vector<int>& results, std::deque<SOR_CoordPointC>& next)
        : m_data(data), m_results(results), m_next(next)
    {}
    bool start() override
    {
        if (getTopDialog() == nullptr)
            pushMeasureDialog();
        return UserApplicationC::start();
    }
    void filterCommand(CommandC*& command) override
    {
        DlgCmdC* closing = DlgCmdC::fromCommand(command);
        if (closing == nullptr || closing->getOperation() != DLG_OP_CLOSE || m_dialog == nullptr ||
            command->getTarget() != m_dialog)
        {
            UserApplicationC::filterCommand(command);
            return;
        }
        const int result = m_dialog->getResult();
        m_results.push_back(result);
        delete command;
        command = nullptr;
        if (getTopDialog() == m_dialog)
            popDialog();
        delete m_dialog;
        m_dialog = nullptr;
        if (result == SorMeasureDlgC::RESULT_NEXT_POINT && !m_next.empty())
        {
            m_data.addTarget(m_next.front());
            m_next.pop_front();
            m_data.setCurrentTargetUsed(1);
            m_data.updateFaceState(1);
            pushMeasureDialog();
            command = new NopCmdC();
            return;
        }
        auto* end = new ApplCmdC();
        end->setOperation(nullptr, APPL_OP_END);
        command = end;
    }
    SorMeasureDlgC* dialog() const { return m_dialog; }

private:
    void pushMeasureDialog()
    {
        m_dialog = new SorMeasureDlgC(&m_data);
        if (!pushDialog(m_dialog))
        {
            delete m_dialog;
            m_dialog = nullptr;
        }
    }

    SetOrientationDataT& m_data;
    std::vector<int>& m_results;
    std::deque<SOR_CoordPointC>& m_next;
    SorMeasureDlgC* m_dialog = nullptr;
};

// Holds one dialog of the set orientation; its closing is noted and the
// dialog stays, so the test reads its result.
class SorDialogHostApplC : public UserApplicationC
{
public:
    explicit SorDialogHostApplC(DialogAdgC* dialog) : m_dialog(dialog) {}
    bool start() override
    {
        if (getTopDialog() == nullptr && m_dialog != nullptr && !pushDialog(m_dialog))
        {
            delete m_dialog;
            m_dialog = nullptr;
        }
        return UserApplicationC::start();
    }
    void filterCommand(CommandC*& command) override
    {
        DlgCmdC* closing = DlgCmdC::fromCommand(command);
        if (closing != nullptr && closing->getOperation() == DLG_OP_CLOSE && command->getTarget() == m_dialog)
        {
            ++closed;
            delete command;
            command = new NopCmdC();
            return;
        }
        UserApplicationC::filterCommand(command);
    }
    int closed = 0;

private:
    DialogAdgC* m_dialog;
};

class OrientationFixture : public survey::SurveyFixture
{
protected:
    static constexpr double ORIENTATION = 0.3;

    // The survey's pools, with the values kept with the last distance apart.
    void SetUp() override
    {
        survey::SurveyFixture::SetUp();
        auto last = std::make_unique<LastMeasurementD>(SPLMgrC::getInstance());
        last->values = m_observation->values;
        SPLMgrIC::install(last.get());
        m_observation = std::move(last);
    }
    LastMeasurementD& pools() { return static_cast<LastMeasurementD&>(*m_observation); }

    // A target seen at Hz (face I) at the horizontal distance of the
    // observation double (24.9 m) from the station 1000 / 2000.
    static SOR_CoordPointC targetAt(const char* id, double hz)
    {
        SOR_CoordPointC p;
        p.setPointId(id);
        const double azimuth = hz + ORIENTATION;
        p.easting = 1000.0 + 24.9 * std::sin(azimuth);
        p.northing = 2000.0 + 24.9 * std::cos(azimuth);
        p.height = 101.0;
        return p;
    }
    // The telescope aimed in face I or II along the face I reading hz.
    void aim(double hz, bool faceTwo, double v = 1.5)
    {
        const double pi = std::numbers::pi;
        m_observation->values[21] = faceTwo ? std::fmod(hz + pi, 2.0 * pi) : hz;
        m_observation->values[22] = faceTwo ? 2.0 * pi - v : v;
        ASSERT_EQ(devSetStatus(122, faceTwo ? 1 : 0), 0);
    }
    // Starts the stand-in program on the first target; the others follow
    // one by one when the dialog asks for the next backsight.
    void startOrientation(std::initializer_list<SOR_CoordPointC> targets)
    {
        m_data->loadSystemValues();
        m_next.assign(targets.begin(), targets.end());
        if (!m_next.empty())
        {
            m_data->addTarget(m_next.front());
            m_next.pop_front();
            m_data->setCurrentTargetUsed(1);
            m_data->updateFaceState(1);
        }
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        m_appl = new SorTestApplC(*m_data, m_results, m_next);
        ASSERT_EQ(m_quill->startApplication(m_appl), 0);
    }
    // Runs the dialog alone in a host program; the host.
    SorDialogHostApplC& host(DialogAdgC* dialog)
    {
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        auto* appl = new SorDialogHostApplC(dialog);
        EXPECT_EQ(m_quill->startApplication(appl), 0);
        return *appl;
    }
    SorMeasureDlgC* measureDialog() const
    {
        ApplicationC* top = m_quill != nullptr ? m_quill->getTopApplication() : nullptr;
        return top != nullptr ? dynamic_cast<SorMeasureDlgC*>(top->getTopDialog()) : nullptr;
    }
    // Measure and record (key 26) with the box answers queued first:
    // KEY_SOFT1 answers a box 1, KEY_SOFT4 (or ESC) 0. The boxes shown.
    std::vector<int> measureAndRecord(std::initializer_list<std::int32_t> answers)
    {
        return press(KEY_TRIGGER_1, answers);
    }
    std::vector<int> press(std::int32_t code, std::initializer_list<std::int32_t> answers)
    {
        for (std::int32_t key : answers)
            pushKey(key);
        const std::size_t before = m_factory.shown.size();
        deliverKey(code);
        drainPending();
        std::vector<int> shown;
        for (std::size_t i = before; i < m_factory.shown.size(); ++i)
            if (m_factory.shown[i] != SorMeasureDlgC::DIALOG_ID)
                shown.push_back(m_factory.shown[i]);
        return shown;
    }
    std::string targetState()
    {
        SorMeasureDlgC* d = measureDialog();
        return d != nullptr ? msgbox::narrow(d->getTargetState()) : std::string();
    }

    std::unique_ptr<SetOrientationDataT> m_data = std::make_unique<SetOrientationDataT>(107);
    std::vector<int> m_results;
    std::deque<SOR_CoordPointC> m_next;
    SorTestApplC* m_appl = nullptr;
};
}  // namespace orientationtest
