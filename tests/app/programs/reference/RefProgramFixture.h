#pragma once
// What the reference line and arc tests on the real program share: the
// program a test starts, its data object and step, a move to a step with
// its dialog opened, the dialog on top as its class, a field's commit, the
// reflector aimed at a point and the job's records of a type; for the line's dialogs also the
// point search stood in for and the station south of base point 1.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../orientation/PointSearchDouble.h"
#include "../survey/SurveyFixture.h"
#include "app/framework/CommandC.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/RegistryC.h"
#include "app/framework/UserCmdC.h"
#include "app/programs/reference/RLIDataC.h"
#include "app/programs/reference/RefGeometryStateT.h"
#include "app/programs/reference/RefLineApplC.h"
#include "app/framework/PointSearchIC.h"
#include "app/framework/QuillC.h"
#include "app/framework/UserApplicationC.h"
#include "app/menus/InitDlgC.h"
#include "app/programs/reference/RLiBasPtDlgC.h"
#include "app/programs/reference/RLiRefDefDlgC.h"

namespace reflinetest
{
class RefProgramFixture : public survey::SurveyFixture
{
protected:
    RLIDataC& data() { return *m_appl->data(); }
    std::int32_t step() { return data().getStep(); }
    // The program goes to the step and opens its dialog.
    void jump(std::int32_t group, std::int32_t target)
    {
        m_appl->goToStep(group, target);
        CommandC* command = m_appl->replaceCommand();
        command->execute();
        delete command;
    }
    template <class DialogT>
    DialogT& shownAs()
    {
        auto* dialog = dynamic_cast<DialogT*>(top());
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    // The digits, sign and point typed into the field, not yet committed.
    void typeKeys(std::int16_t id, const char* text)
    {
        draw();
        EXPECT_TRUE(top()->focusById(id)) << id;
        for (const char* c = text; *c != '\0'; ++c)
        {
            draw();
            deliver(new KeyEvtC(*c == '-' ? KEY_MINUS : *c == '.' ? KEY_POINT : KEY_0 + (*c - '0'),
                                static_cast<char16_t>(*c)));
            // The key that opened the editor comes again for it.
            for (int guard = 0; guard < 8; ++guard)
            {
                EventC* again = m_pending.pop();
                if (again == nullptr)
                    break;
                deliver(again);
            }
        }
    }
    // The field reports a commit, as the operator's ENTER would; what the
    // dialog answers beyond its own (a step move) is carried out.
    void commit(std::int16_t id)
    {
        auto* command = new UserCmdC(CMD_KIND_USER, 0);
        command->setTarget(RegistryC::getInstance()->findAdget(id));
        CommandC* pass = command;
        top()->filterCommand(pass);
        if (pass != nullptr && pass->getKind() != CMD_KIND_USER)
            pass->execute();
        delete pass;
    }
    // The alarm beeps so far.
    int alarms()
    {
        int n = 0;
        for (const std::string& call : m_doubles.log.calls())
            n += call.find("beepAlarm") != std::string::npos ? 1 : 0;
        return n;
    }
    // The reflector at the point, as seen from the station (84, 85).
    template <class XyzT>
    void aimAt(const XyzT& p)
    {
        const double de = p.e - m_observation->values[84];
        const double dn = p.n - m_observation->values[85];
        m_observation->values[81] = p.e;
        m_observation->values[82] = p.n;
        m_observation->values[83] = p.h;
        m_observation->values[33] = p.h;
        m_observation->values[32] = std::hypot(de, dn);
        double hz = std::atan2(de, dn);
        if (hz < 0.0)
            hz += 2.0 * M_PI;
        m_observation->values[21] = hz;
        m_observation->values[22] = M_PI / 2.0;
    }
    // The records of the type in the current job (system text 913), in
    // record order.
    template <class RecordT>
    std::vector<RecordT> records(int type)
    {
        std::vector<RecordT> out;
        const std::string job = text(913);
        for (const recording::RecordingRowT& row : rows(job.c_str()))
            if (row.type == type)
            {
                RecordT record;
                EXPECT_TRUE(record.load(refOf(row, job.c_str())));
                out.push_back(record);
            }
        return out;
    }

    RefLineApplC* m_appl = nullptr;
};

// The point search stood in for, a fresh geometry state and the station at
// (0, -20, 0), south of base point 1 on the line's extension.
class RefLineFixture : public RefProgramFixture
{
protected:
    void SetUp() override
    {
        RefProgramFixture::SetUp();
        m_realSearch = PointSearchIC::instance();
        PointSearchIC::install(&m_search);
        refGeometryState() = RefGeometryStateT{};
        m_observation->values[84] = 0.0;
        m_observation->values[85] = -20.0;
        m_observation->values[86] = 0.0;
    }
    void TearDown() override
    {
        m_quill.reset();
        PointSearchIC::install(m_realSearch);
        RefProgramFixture::TearDown();
    }
    // The line program with its set-up confirmed: base point 1 on top.
    void toBasePoint1()
    {
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        ASSERT_EQ(m_quill->startApplication(new UserApplicationC()), 0);
        m_appl = new RefLineApplC(0);
        ASSERT_EQ(m_quill->startApplication(m_appl), 0);
        entry::ClockPumpC pump(m_clock, 20);
        boxesOf([&] { ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
        ASSERT_EQ(topId(), RLiBasPt1DlgC::DIALOG_ID);
    }
    // Base point i given (not measured) at the position.
    template <class XyzT>
    void setBase(int i, const char* id, const XyzT& p)
    {
        data().points[i].setId(id);
        data().points[i].easting = p.e;
        data().points[i].northing = p.n;
        data().points[i].height = p.h;
        data().points[i].source = 1;
    }
    // The line's base points given, at its definition.
    template <class XyzT>
    void toDefinition(const XyzT& b1, const XyzT& b2)
    {
        toBasePoint1();
        setBase(0, "B1", b1);
        setBase(1, "B2", b2);
        jump(0, 5);
        ASSERT_EQ(topId(), RLiRefDefDlgC::DIALOG_ID);
    }

    orientationtest::PointSearchD m_search;
    PointSearchIC* m_realSearch = nullptr;
};
} // namespace reflinetest
