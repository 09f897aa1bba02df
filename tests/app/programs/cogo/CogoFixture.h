#pragma once
// The COGO application over the survey's fixture (real boxes, real job
// files, the observation double): the application started over a base
// program, the point search through a double that answers the point the
// test chose, the EDM settings through a double, and the boxes a call
// raised without the measure dialog itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../height/HeightFixture.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/PointSearchIC.h"
#include "app/framework/UiServices.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/framework/UserApplicationC.h"
#include "app/programs/cogo/COGOApplC.h"
#include "app/programs/cogo/COGOMeaDlgC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSFixedPointIteratorC.h"

namespace cogotest
{
using namespace heighttest;

class CogoIdleApplC : public UserApplicationC
{};

// The point search: notes each pattern and answers the fixed point the
// test chose, as taken from the list.
class CogoSearchD : public PointSearchIC
{
public:
    ApplicationC* createPointSearch(FixStringT* pointId, PseIteratorC*, std::int32_t* result, FSRecordRefT* ref,
                                    std::uint8_t programCode, bool, std::uint8_t* entered, std::int16_t, bool) override
    {
        patterns.push_back(narrow(*pointId));
        code = programCode;
        if (answer.isValid())
        {
            *ref = answer;
            *result = PointLookupC::KIND_SEARCH_FIXED;
            *entered = 1;
        }
        else
        {
            *result = PointLookupC::KIND_NONE;
        }
        return new CogoIdleApplC();
    }
    std::vector<std::string> patterns;
    std::uint8_t code = 0;
    FSRecordRefT answer;
};

class CogoSettingsD : public SettingsServicesIC
{
public:
    ApplicationC* createSettingsCommonAppl(std::int32_t) override { return nullptr; }
    ApplicationC* createSysInfoAppl() override { return nullptr; }
    ApplicationC* createCommunicationAppl() override { return nullptr; }
    ApplicationC* createEdmSetupAppl(std::int32_t first, std::int32_t second) override
    {
        codes = {first, second};
        return new CogoIdleApplC();
    }
    void destroySettingsCache() override {}
    std::vector<std::int32_t> codes;
};

class CogoFixture : public HeightFixture
{
protected:
    void SetUp() override
    {
        HeightFixture::SetUp();
        m_realSearch = PointSearchIC::instance();
        PointSearchIC::install(&m_search);
        m_realSettings = SettingsServicesIC::instance();
        SettingsServicesIC::install(&m_settings);
    }
    void TearDown() override
    {
        // The dialogs go before the language data they point into.
        m_quill.reset();
        QuillIC::install(nullptr);
        if (!m_german.empty())
            loadUiResources(m_language.data(), static_cast<std::uint32_t>(m_language.size()));
        SettingsServicesIC::install(m_realSettings);
        PointSearchIC::install(m_realSearch);
        HeightFixture::TearDown();
    }
    void startCogo(bool withSetup = false)
    {
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        ASSERT_EQ(m_quill->startApplication(new UserApplicationC()), 0);
        m_app = new COGOApplC();
        ASSERT_EQ(m_quill->startApplication(m_app), 0);
        // The engine's tests put their dialogs on an application without
        // its set-up panel.
        if (!withSetup && m_app->getTopDialog() != nullptr &&
            m_app->getTopDialog()->getId() == COGOApplC::SETUP_DIALOG)
            delete m_app->popDialog();
    }
    // The boxes the call raised, without the measure dialog and the
    // program's set-up panel (its first dialog).
    template <class F>
    std::vector<int> cogoBoxes(F call, int escapes = 3)
    {
        entry::ClockPumpC pump(m_clock, 20);
        std::vector<int> out;
        for (int id : boxesOf(call, escapes))
            if (id != COGOMeaDlgC::DIALOG_ID && id != COGOApplC::SETUP_DIALOG)
                out.push_back(id);
        return out;
    }
    static CoordPointC at(double e, double n, double h = INVALID_DOUBLE) { return CoordPointC(n, e, h, 0); }
    // The search double's idle application ends: COGO runs again.
    void endSearch()
    {
        ApplCmdC end;
        end.setOperation(nullptr, APPL_OP_END);
        end.setExecutor(m_quill.get());
        end.execute();
    }
    // The point chosen in the search for the field, taken as the program's
    // restart takes it.
    std::vector<int> pick(COGO_FIELD field, const FSRecordRefT& ref)
    {
        m_app->m_searchField = field;
        m_search.answer = ref;
        return cogoBoxes([&] {
            CommandC* command = nullptr;
            m_app->searchInputPoint(command);
            ASSERT_NE(command, nullptr);
            if (ApplCmdC* start = toApplCmd(command))
                start->setExecutor(m_quill.get());
            command->execute();
            delete command;
            EXPECT_TRUE(m_app->isSearchPending());
            endSearch();
            m_app->takeSearchResult();
        });
    }
    // The fixed points of the job, in record order.
    static std::vector<FSFixedPointC> fixedPoints()
    {
        std::vector<FSFixedPointC> out;
        FSFixedPointIteratorC points;
        if (!points.open("SITE"))
            return out;
        const int total = points.getCount();
        for (int i = 0; i < total; ++i)
        {
            FSRecordRefT ref;
            points.getCurrentRef(ref);
            FSFixedPointC point;
            EXPECT_TRUE(point.load(ref));
            out.push_back(point);
            points.next();
        }
        return out;
    }
    static int count(int type)
    {
        int n = 0;
        for (const RecordingRowT& row : rows())
            n += row.type == type ? 1 : 0;
        return n;
    }

    // The German language file in place of the English one.
    void loadGerman()
    {
        m_german = gfx::readHostFile(ORLA_WIDGET_TEST_LAY_DE);
        ASSERT_FALSE(m_german.empty());
        loadUiResources(m_german.data(), static_cast<std::uint32_t>(m_german.size()));
    }

    std::vector<std::uint8_t> m_german;
    COGOApplC* m_app = nullptr;
    CogoSearchD m_search;
    CogoSettingsD m_settings;
    PointSearchIC* m_realSearch = nullptr;
    SettingsServicesIC* m_realSettings = nullptr;
};
} // namespace cogotest
