#pragma once
// The sets-of-angles tests' fixture: the survey fixture's real job files,
// pools, boxes and main object, the work data back to a fresh program's
// state, helpers for the program's records and code, and the program
// started as the programs menu starts it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../survey/SurveyFixture.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/graphics/LeafWdgC.h"
#include "app/programs/traverse/setsofangles/SoaApplC.h"
#include "app/programs/traverse/setsofangles/SoaWorkDataC.h"
#include "app/services/ProgramRecordWriters.h"
#include "app/storage/FSCodelistC.h"
#include "app/storage/FSCodelistIteratorC.h"
#include "app/storage/FSSoaResultForCycleIteratorC.h"
#include "app/storage/FSSoaStnInfoIteratorC.h"
#include "app/storage/FSSoaTgInfoIteratorC.h"
#include "app/storage/FSStorageC.h"

namespace soatest
{
using namespace survey;

// Degrees, minutes and seconds in radians.
inline double dms(double d, double m, double s)
{
    return (d + m / 60.0 + s / 3600.0) * 3.14159265358979323846 / 180.0;
}
inline double arcsec(double s)
{
    return s * 3.14159265358979323846 / 648000.0;
}

class SoaFixture : public SurveyFixture
{
protected:
    void SetUp() override
    {
        SurveyFixture::SetUp();
        freshWorkData();
    }
    void TearDown() override
    {
        FSStorageC::getInstance()->setMemoryFull(false);
        m_quill.reset();
        QuillIC::install(nullptr);
        freshWorkData();
        SurveyFixture::TearDown();
    }
    // The one work object as a new library holds it.
    static void freshWorkData() { SoaWorkDataC::getInstance()->reinitialise(); }
    SoaWorkDataC& work() { return *SoaWorkDataC::getInstance(); }

    SoaApplC& startSoa()
    {
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        // The level the program ends back to, as the main menu is.
        EXPECT_EQ(m_quill->startApplication(new UserApplicationC()), 0);
        auto* appl = new SoaApplC();
        EXPECT_EQ(m_quill->startApplication(appl), 0);
        return *appl;
    }
    SoaApplC* soa() const
    {
        return m_quill != nullptr ? dynamic_cast<SoaApplC*>(m_quill->getTopApplication()) : nullptr;
    }
    AdgetC* findAdget(std::int16_t id)
    {
        draw();
        auto* tree = top() != nullptr ? dynamic_cast<DialogWdgC*>(top()->getWidget()) : nullptr;
        PageWdgC* page = tree != nullptr ? tree->getCurrentPage() : nullptr;
        for (int i = 0; page != nullptr && i < page->getChildCount(); ++i)
            if (page->getChild(i)->getAdgetId() == id && page->getChild(i)->getAdget() != nullptr)
                return page->getChild(i)->getAdget();
        return nullptr;
    }
    // The commit of a field of the dialog on top, as its editor sends it,
    // through the dialog and the program.
    void commit(std::int16_t field)
    {
        AdgetC* adget = findAdget(field);
        ASSERT_NE(adget, nullptr) << field;
        CommandC* command = new UserDlgCmdC(static_cast<std::uint16_t>(topId()), 0);
        command->setTarget(adget);
        top()->filterCommand(command);
        if (command != nullptr)
            soa()->filterCommand(command);
        if (command != nullptr)
            command->execute();
        delete command;
    }
    bool isFocused(std::int16_t id)
    {
        AdgetC* adget = findAdget(id);
        DialogWidgetIC* widget = top() != nullptr ? top()->getDialogWidget() : nullptr;
        return adget != nullptr && widget != nullptr && widget->isFocusedChild(*adget);
    }

    // The current job: the set-up panel may have made another one current.
    static std::string job() { return text(913); }
    static FixStringT fix(const char* narrow)
    {
        FixStringT s;
        s.assignNarrow(narrow);
        return s;
    }
    // Records of the program in the job, as the writers store them.
    static void storeStation(const char* station, double height, int targets, int cycles, int closure)
    {
        FSRecordRefT ref;
        storeSetsStationInfo(ref, fix(job().c_str()), fix(station), height, targets, cycles,
                             static_cast<std::int16_t>(closure), 1234567.0);
        ASSERT_TRUE(ref.isValid()) << station;
    }
    static void storeTarget(const char* station, const char* target, double height, int number)
    {
        FSRecordRefT ref;
        storeSetsTargetInfo(ref, fix(job().c_str()), fix(station), fix(target), height, number);
        ASSERT_TRUE(ref.isValid()) << target;
    }
    // A cycle result with the reduced direction, mean elevation and mean
    // distance given; the other values marked so a swap shows.
    static void storeCycle(const char* station, int target, int cycle, double reduced, double elevation,
                           double distance)
    {
        double values[12];
        for (int k = 0; k < 12; ++k)
            values[k] = 100.0 + k;
        values[3] = reduced;
        values[6] = elevation;
        values[9] = distance;
        FSRecordRefT ref;
        storeSetsCycleResult(ref, fix(job().c_str()), fix(station), cycle, target, values);
        ASSERT_TRUE(ref.isValid()) << target << "/" << cycle;
    }
    template <class IteratorT, class RecordT>
    static std::vector<RecordT> stored()
    {
        std::vector<RecordT> out;
        IteratorT it;
        it.setWrapAround(false);
        if (!it.open(job().c_str(), false) || it.getCount() <= 0)
            return out;
        do
        {
            FSRecordRefT ref;
            it.getCurrentRef(ref);
            RecordT r;
            if (r.load(ref))
                out.push_back(r);
        } while (it.next());
        return out;
    }
    static std::vector<FSSoaStnInfoC> stations() { return stored<FSSoaStnInfoIteratorC, FSSoaStnInfoC>(); }
    static std::vector<FSSoaTgInfoC> targets() { return stored<FSSoaTgInfoIteratorC, FSSoaTgInfoC>(); }
    static std::vector<FSSoaResultForCycleC> cycleResults()
    {
        return stored<FSSoaResultForCycleIteratorC, FSSoaResultForCycleC>();
    }
    static std::vector<FSCodelistC> soaCodes()
    {
        std::vector<FSCodelistC> out;
        FSCodelistIteratorC it;
        it.setWrapAround(false);
        if (!it.start(false) || it.getCount() <= 0)
            return out;
        do
        {
            FSRecordRefT ref;
            it.getCurrentRef(ref);
            FSCodelistC code;
            if (code.load(ref) && std::strcmp(code.getCode(), "SOA") == 0)
                out.push_back(code);
        } while (it.next());
        return out;
    }
};
} // namespace soatest
