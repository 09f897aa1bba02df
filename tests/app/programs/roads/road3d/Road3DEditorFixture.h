#pragma once
// The fixture of the alignment editors: the road 3D program at its
// selection over the survey's fixture, a point search double that answers
// a fixed point of the job, and helpers that open an editor dialog, commit
// a field and read what is on top.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Road3DFixture.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/PointSearchIC.h"
#include "app/framework/QuillC.h"
#include "app/framework/UserApplicationC.h"
#include "app/framework/UserCmdC.h"
#include "app/menus/InitDlgC.h"
#include "app/programs/roads/road3d/Road3DEditorSupport.h"
#include "app/programs/roads/road3d/SelAlignFilesDlg.h"
#include "app/services/PointLookupC.h"
#include "app/storage/FSFixedPointC.h"

namespace road3dtest
{
class EditorIdleApplC : public UserApplicationC
{};

// Answers the point the test chose as taken from the list.
class EditorSearchD : public PointSearchIC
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
            *result = PointLookupC::KIND_SEARCH_FIXED;
            *entered = 1;
        }
        return new EditorIdleApplC();
    }
    int searches = 0;
    std::string answerId;
    FSRecordRefT answerRef;
};

// The clothoid's point at length s from its origin (parameter a), from its
// power series: x to the origin direction, y to the side.
inline void clothoidPoint(double s, double a, double& x, double& y)
{
    const double t = s * s / (2.0 * a * a);
    x = 0.0;
    y = 0.0;
    double term = 1.0; // t^k / k!
    for (int k = 0; k < 30; ++k)
    {
        if (k > 0)
            term *= t / k;
        const double sign = (k / 2) % 2 == 0 ? 1.0 : -1.0;
        if (k % 2 == 0)
            x += sign * term / (2 * k + 1);
        else
            y += sign * term / (2 * k + 1);
    }
    x *= s;
    y *= s;
}

// The chord of the clothoid between the lengths s1 and s2 from its origin.
inline double clothoidChord(double s1, double s2, double a)
{
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    clothoidPoint(s1, a, x1, y1);
    clothoidPoint(s2, a, x2, y2);
    return std::hypot(x2 - x1, y2 - y1);
}

class Road3DEditorFixture : public Road3DFixture
{
protected:
    void SetUp() override
    {
        Road3DFixture::SetUp();
        ASSERT_EQ(devSetStatus(174, 0), 0);
        setText(1005, "");
        setText(1006, "");
        PointSearchIC::install(&m_search);
    }
    void TearDown() override
    {
        m_quill.reset();
        QuillIC::install(nullptr);
        PointSearchIC::install(nullptr);
        Road3DFixture::TearDown();
    }
    void startRoad()
    {
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        EXPECT_EQ(m_quill->startApplication(new UserApplicationC()), 0);
        m_appl = new Road3DApplC();
        EXPECT_EQ(m_quill->startApplication(m_appl), 0);
        boxesOf([&] { EXPECT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
        EXPECT_EQ(topId(), SelAlignFilesDlg::DIALOG_ID);
    }
    // The dialog replaces the one on top, as its creator replaces itself.
    template <class D>
    D* open(D* dialog)
    {
        dialog->setApplication(m_appl);
        DlgCmdC replace;
        replace.setOperation(dialog, DLG_OP_REPLACE);
        replace.setExecutor(m_appl);
        replace.execute();
        draw();
        return dialog;
    }
    bool focus(DialogAdgC* dialog, std::int16_t id) { return road3dedit::focusField(*dialog, id); }
    template <class D>
    D* topAs() const
    {
        return dynamic_cast<D*>(top());
    }
    std::vector<int> press(std::int16_t softkey)
    {
        return boxesOf([&] { EXPECT_TRUE(pressSoftkey(softkey)) << softkey; });
    }
    // The field's value committed, as its editor ends.
    std::vector<int> commit(DialogAdgC* dialog, const LeafAdgC* field)
    {
        return boxesOf([&] {
            ASSERT_NE(field, nullptr);
            CommandC* command = new UserCmdC(CMD_KIND_USER, 0);
            command->setTarget(const_cast<LeafAdgC*>(field));
            dialog->filterCommand(command);
            if (command != nullptr)
            {
                if (ApplCmdC* appl = toApplCmd(command))
                    appl->setExecutor(m_quill.get());
                command->execute();
                delete command;
            }
        });
    }
    std::vector<int> key(std::int32_t code)
    {
        return boxesOf([&] { deliverKey(code); });
    }
    // The point search answers the point; its application ends and the
    // dialog below takes the point.
    void searchAnswers(const char* id, const FSRecordRefT& ref, std::int16_t softkey)
    {
        m_search.answerId = id;
        m_search.answerRef = ref;
        ASSERT_TRUE(pressSoftkey(softkey));
        ASSERT_NE(m_quill->getTopApplication(), m_appl) << "the search runs above the program";
        m_quill->endApplication();
        draw();
    }
    static FSRecordRefT fixedPoint(const char* id, double easting, double northing, double height)
    {
        FSFixedPointC point;
        point.setJobName("SITE");
        point.setPointId(id);
        point.setEasting(easting);
        point.setNorthing(northing);
        point.setHeight(height);
        point.setCode("");
        EXPECT_TRUE(point.store()) << id;
        return point.getRecordRef();
    }
    Road3DDataC& data() { return m_appl->getData(); }
    PathC& horizontal() { return data().getAlignment().horizontalPath(); }
    PathC& vertical() { return data().getAlignment().verticalPath(); }
    RoadPointC& working() { return data().getWorkingPoint(); }
    void setWorking(const char* name, double x, double y)
    {
        working().setName(wideName(name));
        working().setX(x);
        working().setY(y);
    }
    // A new alignment of the kind as the naming leaves it.
    void newPath(PathC& path, const char* name, PathKind kind)
    {
        path.clear();
        path.setName(wideName(name));
        path.setPathKind(kind);
    }
    int alarms() { return calls("beepAlarm"); }

    Road3DApplC* m_appl = nullptr;
    EditorSearchD m_search;
};
} // namespace road3dtest
