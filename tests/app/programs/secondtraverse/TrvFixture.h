#pragma once
// The second traverse's fixture: the survey fixture's real job files, boxes
// and main object; sets-of-angles results made from a scene of points as
// the sets-of-angles program stores them, fixed points, and readers of the
// records the adjustment stores.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "../survey/SurveyFixture.h"
#include "app/programs/traverse/secondtraverse/TrvAdjust.h"
#include "app/programs/traverse/secondtraverse/TrvApplC.h"
#include "app/services/JobRecording.h"
#include "app/services/ProgramRecordWriters.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTrvAdjustmentC.h"
#include "app/storage/FSTrvInfoC.h"
#include "app/storage/FSTrvResultC.h"
#include "app/storage/FSTypes.h"

namespace trvtest
{
using namespace survey;

constexpr double PI = 3.14159265358979323846;

inline double arcsec(double s)
{
    return s * PI / 648000.0;
}

struct ScenePointT
{
    double n;
    double e;
    double h;
};

// One station's pointings: the targets in the order the results are stored,
// an error added to the direction of each (arc seconds).
struct SetupT
{
    std::string station;
    std::vector<std::string> targets;
    std::map<std::string, double> errors;
};

inline double sceneAzimuth(const ScenePointT& from, const ScenePointT& to)
{
    double a = std::atan2(to.e - from.e, to.n - from.n);
    return a < 0 ? a + 2 * PI : a;
}

class TrvFixture : public SurveyFixture
{
protected:
    static constexpr int BOX_MEMORY = 6700;
    static constexpr double INSTRUMENT_HEIGHT = 1.55;
    static constexpr double TARGET_HEIGHT = 1.7;

    void SetUp() override
    {
        SurveyFixture::SetUp();
        // The scene is flat and its sights are straight: a refraction
        // coefficient of 1 (a sight bent as the earth curves) leaves no
        // curvature and refraction reduction. The reduction has its own test.
        m_observation->values[538] = 1.0;
    }
    void TearDown() override
    {
        allowInserts();
        FSStorageC::getInstance()->setMemoryFull(false);
        devSetStatus(76, 0);
        SurveyFixture::TearDown();
    }

    // The program started as the programs menu starts it, over a level it
    // ends back to.
    TrvApplC& startTrv()
    {
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        EXPECT_EQ(m_quill->startApplication(new UserApplicationC()), 0);
        auto* appl = new TrvApplC();
        EXPECT_EQ(m_quill->startApplication(appl), 0);
        return *appl;
    }
    TrvApplC* trv() const
    {
        return m_quill != nullptr ? dynamic_cast<TrvApplC*>(m_quill->getTopApplication()) : nullptr;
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
    bool isFocused(std::int16_t id)
    {
        AdgetC* adget = findAdget(id);
        DialogWidgetIC* widget = top() != nullptr ? top()->getDialogWidget() : nullptr;
        return adget != nullptr && widget != nullptr && widget->isFocusedChild(*adget);
    }
    // Moves the focus down until the adget has it.
    bool focus(std::int16_t id)
    {
        for (int turn = 0; turn < 8 && !isFocused(id); ++turn)
            deliverKey(KEY_DOWN);
        return isFocused(id);
    }

    static std::string job() { return text(913); }
    // A new job made the current one.
    static void useJob(const char* name)
    {
        makeJob(name);
        setText(913, name);
    }
    static FixStringT fix(const char* narrow)
    {
        FixStringT s;
        s.assignNarrow(narrow);
        return s;
    }

    // The scene of the connecting traverse A B C D with the references R
    // (backsight of A), S (foresight of D) and the side shot X at B.
    static std::map<std::string, ScenePointT> scene()
    {
        return {{"A", {5000.0, 5000.0, 100.0}},  {"B", {5080.0, 5150.0, 101.5}}, {"C", {5010.0, 5320.0, 99.8}},
                {"D", {5120.0, 5450.0, 102.3}},  {"R", {4800.0, 4950.0, 98.0}},  {"S", {5300.0, 5600.0, 103.0}},
                {"X", {5150.0, 5120.0, 100.7}},  {"Y", {5180.0, 5430.0, 101.0}}};
    }

    // A result as the sets-of-angles program stores it: reduced direction
    // (the first target's direction 0 plus a station's own turn), mean
    // elevation above the horizon, slope distance, the two heights.
    static void storeResult(const char* station, const char* target, double hz, double v, double sd,
                            double ih = INSTRUMENT_HEIGHT, double th = TARGET_HEIGHT)
    {
        const double values[8] = {sd, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, ih, th, v, hz};
        FSRecordRefT ref;
        storeSetsResult(ref, fix(job().c_str()), fix(target), fix(station), values);
        ASSERT_TRUE(ref.isValid()) << station << "->" << target;
    }

    // The results of the setups measured in the scene, each station's
    // circle turned by its own amount.
    static void storeSetups(const std::map<std::string, ScenePointT>& points, const std::vector<SetupT>& setups)
    {
        double turn = 0.3;
        for (const SetupT& s : setups)
        {
            const ScenePointT& from = points.at(s.station);
            turn += 0.7;
            for (const std::string& t : s.targets)
            {
                const ScenePointT& to = points.at(t);
                const double hd = std::hypot(to.n - from.n, to.e - from.e);
                const double dh = to.h - from.h - INSTRUMENT_HEIGHT + TARGET_HEIGHT;
                double hz = sceneAzimuth(from, to) - turn;
                auto error = s.errors.find(t);
                if (error != s.errors.end())
                    hz += arcsec(error->second);
                hz = std::fmod(hz + 4 * PI, 2 * PI);
                storeResult(s.station.c_str(), t.c_str(), hz, std::atan2(dh, hd), std::hypot(hd, dh));
            }
        }
    }

    static void storeFixed(const char* id, const ScenePointT& p, const char* code = "CTRL")
    {
        ASSERT_TRUE(recordFixedPoint(id, job().c_str(), p.e, p.n, p.h, code).isValid()) << id;
    }

    // The working data of a definition.
    static TrvWorkDataT definition(const char* first, const char* backsight, double backAzimuth, const char* last,
                                   const char* foresight, double foreAzimuth)
    {
        TrvWorkDataT work;
        work.reset();
        work.jobName.assignNarrow(job().c_str());
        work.info.setFirstStation(first);
        work.info.setFirstBacksight(backsight);
        work.info.setFirstBacksightValue(backAzimuth);
        work.info.setLastStation(last);
        work.info.setLastForesight(foresight);
        work.info.setLastForesightValue(foreAzimuth);
        FSFixedPointC p;
        if (findTrvFixedPoint(work, first, p))
        {
            work.info.setFirstStationCoordinate1(p.getNorthing());
            work.info.setFirstStationCoordinate2(p.getEasting());
            work.info.setFirstStationCoordinate3(p.getHeight());
        }
        if (findTrvFixedPoint(work, last, p))
        {
            work.info.setLastStationCoordinate1(p.getNorthing());
            work.info.setLastStationCoordinate2(p.getEasting());
            work.info.setLastStationCoordinate3(p.getHeight());
        }
        return work;
    }

    template <class RecordT>
    static std::vector<RecordT> stored(std::uint8_t itemType)
    {
        std::vector<RecordT> out;
        FSItemIteratorC it;
        it.setWrapAround(false);
        if (!it.startOn(FS_CONTENT_FIXPOINT, job().c_str(), itemType, true, false) || it.getCount() <= 0)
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
    static std::vector<FSTrvAdjustmentC> adjusted() { return stored<FSTrvAdjustmentC>(FS_ITEM_TRAVERSE2_ADJUSTMENT); }
    static std::vector<FSTrvInfoC> infos() { return stored<FSTrvInfoC>(FS_ITEM_TRAVERSE2_INFO); }
    static std::vector<FSTrvResultC> results() { return stored<FSTrvResultC>(FS_ITEM_TRAVERSE2_RESULT); }
    // The fixed points of the id in the job (every code).
    static std::vector<FSFixedPointC> fixedPoints(const char* id)
    {
        std::vector<FSFixedPointC> out;
        FSFixedPointIteratorC it;
        it.setWrapAround(false);
        if (!it.openExact(job().c_str(), id) || it.getCount() <= 0)
            return out;
        do
        {
            FSRecordRefT ref;
            it.getCurrentRef(ref);
            FSFixedPointC p;
            if (p.load(ref) && p.getFlagBits() == 0)
                out.push_back(p);
        } while (it.next());
        return out;
    }
    static std::string ids(const std::vector<FSTrvAdjustmentC>& points)
    {
        std::string out;
        for (const FSTrvAdjustmentC& p : points)
            out += std::string(out.empty() ? "" : " ") + p.getPointId() + ":" + std::to_string(p.getKind());
        return out;
    }
    static const FSTrvAdjustmentC* find(const std::vector<FSTrvAdjustmentC>& points, const char* id)
    {
        for (const FSTrvAdjustmentC& p : points)
            if (std::strcmp(p.getPointId(), id) == 0)
                return &p;
        return nullptr;
    }

    // The current job's points file refuses every insert the condition holds
    // for (SQL over NEW and {rows}, the file's record table): a medium that
    // fails in the middle of a run.
    void failInserts(const std::string& condition)
    {
        std::string alias;
        int jobId = 0;
        FSStorageC* storage = FSStorageC::getInstance();
        ASSERT_EQ(storage->getDatabase().lookupJob(job(), FS_CONTENT_FIXPOINT, alias, jobId), ISDatabaseC::LOOKUP_OK);
        std::string when = condition;
        for (std::size_t at = when.find("{rows}"); at != std::string::npos; at = when.find("{rows}"))
            when.replace(at, 6, alias + ".fs_main");
        std::string error;
        ASSERT_EQ(storage->getConnection().exec("CREATE TEMP TRIGGER trv_fail BEFORE INSERT ON " + alias +
                                                    ".fs_main WHEN " + when +
                                                    " BEGIN SELECT RAISE(FAIL, 'failing medium'); END",
                                                &error),
                  ISConnectionC::RC_OK)
            << error;
    }
    static void allowInserts()
    {
        FSStorageC::getInstance()->getConnection().exec("DROP TRIGGER IF EXISTS temp.trv_fail");
    }
    // Every row of the current job's points file, whole, in record order:
    // what the job holds, for a comparison before and after.
    static std::vector<std::string> jobRows()
    {
        std::vector<std::string> rows;
        std::string alias;
        int jobId = 0;
        FSStorageC* storage = FSStorageC::getInstance();
        if (storage->getDatabase().lookupJob(job(), FS_CONTENT_FIXPOINT, alias, jobId) != ISDatabaseC::LOOKUP_OK)
            return rows;
        ISResultT result;
        int rc = storage->getConnection().query(
            "SELECT fs_recid, fs_itemtype, ifnull(fs_textid, ''), fs_flag1, hex(fs_object) FROM " + alias +
                ".fs_main ORDER BY fs_recid",
            nullptr, result);
        for (; rc == ISConnectionC::RC_ROW; rc = result.next())
            rows.push_back(std::to_string(result.getInt64(0)) + " " + std::to_string(result.getInt(1)) + " " +
                           result.getText(2) + " " + std::to_string(result.getInt(3)) + " " + result.getText(4));
        EXPECT_EQ(rc, ISConnectionC::RC_DONE);
        return rows;
    }

    // The connecting traverse of the scene: A (backsight R) to D (foresight
    // S), the side shots X at B and Y at D, A R D S fixed points of the job.
    void connectingTraverse(const std::map<std::string, double>& errorsAtB = {})
    {
        const auto points = scene();
        for (const char* id : {"A", "R", "D", "S"})
            ASSERT_NO_FATAL_FAILURE(storeFixed(id, points.at(id)));
        ASSERT_NO_FATAL_FAILURE(storeSetups(points, {{"A", {"R", "B"}, {}},
                                                     {"B", {"A", "X", "C"}, errorsAtB},
                                                     {"C", {"B", "D"}, {}},
                                                     {"D", {"C", "S", "Y"}, {}}}));
    }
};
} // namespace trvtest
