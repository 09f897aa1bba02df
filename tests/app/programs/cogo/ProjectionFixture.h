#pragma once
// The point projection through the real main object, dialogs, softkeys,
// boxes, pools and job files: the survey fixture's measurement double, a
// point-search double that answers the point the test chose, and helpers
// that drive the program to a step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../orientation/PointSearchDouble.h"
#include "SurveyFixture.h"
#include "app/menus/InitDlgC.h"
#include "app/programs/cogo/ProApplC.h"
#include "app/programs/cogo/ProDataC.h"
#include "app/programs/cogo/ProPointDlgC.h"
#include "app/programs/cogo/ProResultDlgC.h"
#include "app/programs/cogo/ProSelectDlgC.h"
#include "app/programs/cogo/ProStoMeaDlgC.h"
#include "app/storage/FSProjectionGivenPointC.h"
#include "app/storage/FSProjectionProPointC.h"
#include "app/storage/FSProjectionResultC.h"
#include "app/storage/FSProjectionStoResultC.h"

namespace projectiontest
{
using namespace survey;

// The point search answering the record the test chose, of the kind the
// search gives for it (a fixed point, a measurement); none without one.
class ProjectionSearchD : public PointSearchIC
{
public:
    ApplicationC* createPointSearch(FixStringT* pointId, PseIteratorC*, std::int32_t* result, FSRecordRefT* ref,
                                    std::uint8_t, bool, std::uint8_t* entered, std::int16_t, bool) override
    {
        ++searches;
        if (answerId.empty())
        {
            *result = PointLookupC::KIND_NONE;
        }
        else
        {
            pointId->assignNarrow(answerId.c_str());
            *ref = answerRef;
            *result = answerRef.type == 10 ? PointLookupC::KIND_MEASUREMENT : PointLookupC::KIND_SEARCH_FIXED;
            *entered = 1;
        }
        return new orientationtest::IdleApplC();
    }
    int searches = 0;
    std::string answerId;
    FSRecordRefT answerRef;
};

struct PlanPointT
{
    double e, n, h;
};

class ProjectionFixture : public SurveyFixture
{
protected:
    void SetUp() override
    {
        SurveyFixture::SetUp();
        m_observation->values[523] = 0.0;
        m_observation->values[524] = 0.0;
        m_realSearch = PointSearchIC::instance();
        PointSearchIC::install(&m_search);
        // No base line kept from an earlier run.
        for (unsigned short id = 6000; id <= 6005; ++id)
            ASSERT_EQ(devSetSysValue(id, 0.0, false), 0);
        setText(6051, "");
        setText(6052, "");
    }
    void TearDown() override
    {
        PointSearchIC::install(m_realSearch);
        SurveyFixture::TearDown();
    }
    ProApplC& startProjection()
    {
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        auto* appl = new ProApplC();
        EXPECT_EQ(m_quill->startApplication(appl), 0);
        m_appl = appl;
        return *appl;
    }
    // The set-up confirmed: the program's menu on top.
    void toMenu()
    {
        startProjection();
        ASSERT_EQ(topId(), ProApplC::SETUP_DIALOG);
        boxesOf([&] { ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
        ASSERT_EQ(topId(), ProSelectDlgC::DIALOG_ID);
    }
    ProPointDlgC* pointDialog() const { return dynamic_cast<ProPointDlgC*>(top()); }
    ProResultDlgC* resultDialog() const { return dynamic_cast<ProResultDlgC*>(top()); }
    ProStoMeaDlgC* stakeDialog() const { return dynamic_cast<ProStoMeaDlgC*>(top()); }
    ProDataC& data() { return m_appl->getData(); }
    // A point typed into the point dialog on top (id, then the values), then
    // accepted; the boxes shown.
    std::vector<int> typePoint(const char* id, double n, double e, double h)
    {
        ProPointDlgC* dialog = pointDialog();
        EXPECT_NE(dialog, nullptr);
        if (dialog == nullptr)
            return {};
        // Activated (drawn) before the values are typed, as on the instrument.
        draw();
        dialog->getPointId().assignNarrow(id);
        dialog->setCoordinates(n, e, h);
        const std::int16_t accept = static_cast<std::int16_t>(topId() + ProPointDlgC::KEY_ACCEPT);
        return boxesOnly(boxesOf([&] { EXPECT_TRUE(pressSoftkey(accept)); }));
    }
    // The boxes among what was shown, without the program's dialogs.
    static std::vector<int> boxesOnly(const std::vector<int>& shown)
    {
        std::vector<int> out;
        for (int id : shown)
            if (id != ProApplC::SETUP_DIALOG && (id < 22010 || id > 22100))
                out.push_back(id);
        return out;
    }
    // The instrument's last distance ends on the point.
    void aimAt(const PlanPointT& p)
    {
        m_observation->values[81] = p.e;
        m_observation->values[82] = p.n;
        m_observation->values[83] = p.h;
        m_observation->values[33] = p.h - 100.0;
    }
    // The line (E 100, N 100) -> (E 100, N 200), heights 10 and 12, typed.
    void defineLine()
    {
        toMenu();
        ASSERT_TRUE(pressSoftkey(ProSelectDlgC::NEW_LINE_SOFTKEY));
        ASSERT_EQ(topId(), ProPointDlgC::BASE_POINT_1);
        ASSERT_TRUE(typePoint("B1", 100.0, 100.0, 10.0).empty());
        ASSERT_EQ(topId(), ProPointDlgC::BASE_POINT_2);
        ASSERT_TRUE(typePoint("B2", 200.0, 100.0, 12.0).empty());
        ASSERT_EQ(topId(), ProSelectDlgC::DIALOG_ID);
    }
    // The line defined, the point typed and projected: the coordinate view.
    void projectTyped(const char* id, double n, double e, double h)
    {
        defineLine();
        ASSERT_TRUE(pressSoftkey(ProSelectDlgC::PROJECT_SOFTKEY));
        ASSERT_EQ(topId(), ProPointDlgC::PROJECT_POINT);
        ASSERT_TRUE(typePoint(id, n, e, h).empty());
        ASSERT_EQ(topId(), 22070);
    }
    // The records of one class in the current job, in record order.
    template <class RecordT>
    static std::vector<RecordT> records(int type)
    {
        std::vector<RecordT> out;
        for (const RecordingRowT& row : rows(text(913).c_str()))
            if (row.type == type)
            {
                RecordT r;
                EXPECT_TRUE(r.load(refOf(row, text(913).c_str())));
                out.push_back(r);
            }
        return out;
    }
    static std::vector<std::string> projectionMeasurementIds()
    {
        std::vector<std::string> out;
        for (const FSMeasurementC& m : measurements(text(913).c_str()))
            if (m.getAppId() == ProDataC::PROGRAM_CODE && m.getAppSubId() != 5)
                out.push_back(m.getPointId());
        return out;
    }
    static std::vector<double> lastLine()
    {
        std::vector<double> out;
        for (unsigned short id = 6000; id <= 6005; ++id)
            out.push_back(value(id));
        return out;
    }

    ProApplC* m_appl = nullptr;
    ProjectionSearchD m_search;
    PointSearchIC* m_realSearch = nullptr;
};
} // namespace projectiontest
