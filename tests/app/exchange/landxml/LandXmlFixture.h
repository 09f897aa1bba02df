/*
 * Fills a job record by record, runs the export writer over it one step at a time and searches the
 * joined text. SetUp fixes the settings, creates the job and puts a wrapper around the installed
 * value pool; TearDown takes the wrapper off again. Apart from fixedPoint, the record builders go
 * through store, so the order of a test's calls is the order of the records, and that order
 * decides which station, setup and observations belong together. The builders are static and
 * public, so a test without this fixture can use them on its own storage.
 */
#pragma once
// The LandXML writer's fixture: the exchange formats' fixture (real pools,
// output object, unit conversions, language file, a serial line that notes
// what it was sent) with a measurement job "SITE" the tests fill with the
// record classes, and the document of a job built step by step.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "ExchangeFixture.h"
#include "app/exchange/landxml/XMLExportC.h"
#include "app/exchange/landxml/XMLExportSerialC.h"
#include "app/exchange/landxml/XMLExportUSBC.h"
#include "app/storage/FSCorrectionsC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSOrientationTargetPointC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSThematicCodingValueC.h"
#include "app/storage/FSTraAdjParametersC.h"
#include "app/storage/FSTraCalcResultC.h"
#include "app/storage/FSTraConfigC.h"
#include "app/storage/FSTraStationInfoC.h"
#include "app/storage/FSTraTargetPointC.h"
#include "app/storage/FSUgtFixedPointC.h"
#include "devices/SPLMgr/SPLMgrIC.h"
#include "platform/CoreTypes.h"

namespace landxmltest
{
inline constexpr const char* JOB = "SITE";

// The pools as they are, but for the instrument's model text (read-only
// there) and, when a test asks, a year the clock cannot have.
class InstrumentValuesD : public SPLMgrIC
{
public:
    // The wrapped pool is borrowed, not owned: it must outlive this object, and nothing here
    // deletes it.
    explicit InstrumentValuesD(SPLMgrIC* real) : m_real(real) {}
    short getSysValue(unsigned short id, double& display, double& system, int caller,
                      VALUE_RELATION relation) override
    {
        // Both values are set and 0 is returned, so the caller sees a successful read with an
        // unusable year, not a failed read.
        if (id == 562 && badYear)
        {
            display = system = 1970.0;
            return 0;
        }
        return m_real->getSysValue(id, display, system, caller, relation);
    }
    short setSysValue(unsigned short id, double value, bool convert, int caller, VALUE_RELATION relation) override
    {
        return m_real->setSysValue(id, value, convert, caller, relation);
    }
    short setHzAngle(double value, bool convert) override { return m_real->setHzAngle(value, convert); }
    short getSysInfo(unsigned short id, SPL_UNIT& unit, bool& measured, bool& readable, bool& writable,
                     char& precision, int caller) override
    {
        return m_real->getSysInfo(id, unit, measured, readable, writable, precision, caller);
    }
    short getSysAscii(unsigned short id, char* text, int caller) override
    {
        // The text is read afresh on each call, so a test can change model between two documents.
        // An empty model still returns 0. The caller's buffer must hold DEV_SYS_TEXT_SIZE bytes;
        // longer text is cut.
        if (id == 13)
        {
            std::snprintf(text, DEV_SYS_TEXT_SIZE, "%s", model.c_str());
            return 0;
        }
        return m_real->getSysAscii(id, text, caller);
    }
    short setSysAscii(unsigned short id, const char* text, int caller) override
    {
        return m_real->setSysAscii(id, text, caller);
    }
    std::string model = "TS-07";
    bool badYear = false;

private:
    SPLMgrIC* m_real;
};
// SetUp does not create this job; a test that wants it calls makeJob first.
inline constexpr const char* FIXED_JOB = "FIX";

class LandXmlFixture : public exchangetest::ExchangeFixture
{
public:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        // 50, 51 and 206 start at 4, 3 and 1, which differ from the 6, 6 and 0 in force during an
        // export, so a test can tell restored settings from ones left changed.
        for (const auto& [id, value] : std::vector<std::pair<unsigned short, short>>{
                 {40, 0}, {41, 0}, {42, 0}, {43, 0}, {50, 4}, {51, 3}, {206, 1}, {171, 0}, {55, 0}})
            ASSERT_EQ(devSetStatus(id, value), 0) << id;
        makeJob(JOB, FS_CONTENT_MEASUREMENT);
        m_realValues = SPLMgrIC::instance();
        m_values = std::make_unique<InstrumentValuesD>(m_realValues);
        SPLMgrIC::install(m_values.get());
    }
    void TearDown() override
    {
        // The real pool goes back before the wrapper is destroyed; otherwise the base class would
        // tear down with a dangling instance installed.
        SPLMgrIC::install(m_realValues);
        m_values.reset();
        ExchangeFixture::TearDown();
    }

    static void makeJobNamed(const char* name) { makeJob(name, FS_CONTENT_MEASUREMENT); }
    // A failed ASSERT leaves only this helper; the calling test runs on without the job.
    static void makeJob(const char* name, int content)
    {
        FSJobC job;
        job.setName(name);
        ASSERT_TRUE(job.setContentType(content));
        ASSERT_TRUE(job.store()) << name;
    }
    // Stamps job, program and sub ids on any record class and stores it. The returned reference
    // carries the key that the writer appends to repeated names. EXPECT is used because ASSERT
    // cannot stand in a function that returns a value. With stamp false the record keeps the stamp
    // it was constructed with.
    template <class R>
    static FSRecordRefT store(R& record, std::uint8_t app = 107, std::uint8_t sub = 0, bool stamp = true)
    {
        record.setJobName(JOB);
        record.setAppId(app);
        record.setAppSubId(sub);
        if (stamp)
            record.setTimeStamp(TimeStampT::fromDate(2026, 5, 4, 3, 2, 1));
        EXPECT_TRUE(record.store());
        return record.getRecordRef();
    }
    static FSRecordRefT corrections()
    {
        FSCorrectionsC c;
        c.setDryTemperature(12.0);
        c.setPressure(1013.25);
        c.setRefractionCoefficient(0.13);
        return store(c);
    }
    // Takes easting before northing, while the document writes northing first: 300, 400, 20 comes
    // out as "400.000000 300.000000 20.000000".
    static FSRecordRefT station(const char* id, double e = 100.0, double n = 200.0, double h = 10.0,
                                std::uint8_t app = 107, std::uint8_t sub = 0)
    {
        FSStationC s;
        s.setPointId(id);
        s.setEasting(e);
        s.setNorthing(n);
        s.setHeight(h);
        s.setInstrumentHeight(1.5);
        return store(s, app, sub);
    }
    // reflector: the target record's reflector height; NO_REFLECTOR leaves
    // it as a program that records none does.
    static constexpr double NO_REFLECTOR = -1.0;
    static FSRecordRefT target(const char* id, double e, double n, double h = 10.0, std::uint8_t app = 107,
                               std::uint8_t sub = 6, double reflector = 1.25)
    {
        FSOrientationTargetPointC t;
        t.setPointId(id);
        t.setEasting(e);
        t.setNorthing(n);
        t.setHeight(h);
        // Not setting the height differs from setting INVALID_DOUBLE: the first keeps the record's
        // own default, the second stores a missing value.
        if (reflector != NO_REFLECTOR)
            t.setSecondHeight(reflector);
        return store(t, app, sub);
    }
    static FSRecordRefT orientation(std::uint8_t method, std::int16_t targets = 1, std::uint8_t app = 107,
                                    double azimuth = 0.5)
    {
        FSOrientationResultC o;
        o.setSetupMethod(method);
        o.setTargetCount(targets);
        o.setAzimuth(azimuth);
        return store(o, app, 0);
    }
    // A distance of 0 or less stores angles only. The target height is fixed at 1.5, unlike the
    // 1.25 default in target, so the written value shows which record it came from.
    static FSRecordRefT measurement(const char* id, double hz = 1.0, double v = 1.5707963267948966,
                                    double distance = 25.0, std::uint8_t app = 107, std::uint8_t sub = 0,
                                    bool stamp = true)
    {
        FSMeasurementC m;
        m.setPointId(id);
        m.setHz(hz);
        m.setV(v);
        m.setHasDistance(distance > 0.0);
        m.setSlopeDistance(distance > 0.0 ? distance : 0.0);
        m.setTargetHeight(1.5);
        return store(m, app, sub, stamp);
    }
    static FSRecordRefT traversePoint(const char* id, std::int16_t role, double e = 50.0, double n = 60.0)
    {
        FSTraTargetPointC p(id, e, n, 7.0, 0, role);
        return store(p, 89, 0);
    }
    // Does not use store: the job is the caller's choice, and INVALID_DOUBLE stands for a
    // coordinate the point lacks.
    static void fixedPoint(const char* job, const char* id, double e, double n, double h)
    {
        FSFixedPointC p;
        p.setJobName(job);
        p.setPointId(id);
        p.setEasting(e);
        p.setNorthing(n);
        p.setHeight(h);
        ASSERT_TRUE(p.store()) << id;
    }

protected:
    // The whole document of the job through buildStep, each step noted.
    std::string document(const char* job = JOB, bool coordinates = false)
    {
        steps.clear();
        // Widens char by char, which suits plain ASCII job names only.
        std::u16string wide(job, job + std::strlen(job));
        XMLExportC writer(wide.c_str(), coordinates);
        std::int32_t state = 0;
        std::string all;
        // The cap keeps a writer that never reports STEP_DONE from hanging the test.
        for (int call = 0; call < 100000; ++call)
        {
            // Cleared for each call, so a step that writes nothing adds an empty entry and not the
            // previous text.
            char buffer[OUTPUT_LINE_SIZE] = {};
            const short result = writer.buildStep(buffer, sizeof buffer, state);
            steps.emplace_back(buffer);
            all += buffer;
            if (result == XMLExportC::STEP_DONE)
                break;
        }
        return all;
    }
    // The start tag (or empty element) of the first element of the name
    // that holds the text.
    static std::string element(const std::string& doc, const std::string& name, const std::string& holding = "")
    {
        std::size_t at = 0;
        while ((at = doc.find("<" + name + " ", at)) != std::string::npos ||
               (at = doc.find("<" + name + ">", at)) != std::string::npos)
        {
            // Takes the rest of the line, so content and end tag come along when they stand on the
            // same line.
            const std::size_t end = doc.find('\n', at);
            const std::string line = doc.substr(at, end - at);
            if (line.find(holding) != std::string::npos)
                return line;
            at = end;
        }
        return "";
    }
    static int count(const std::string& doc, const std::string& text)
    {
        int n = 0;
        // Moves on by one character after a hit, so overlapping matches count too.
        for (std::size_t at = doc.find(text); at != std::string::npos; at = doc.find(text, at + 1))
            ++n;
        return n;
    }
    static std::string key(const FSRecordRefT& ref) { return std::to_string(ref.key); }

    std::vector<std::string> steps;
    std::unique_ptr<InstrumentValuesD> m_values;
    SPLMgrIC* m_realValues = nullptr;
};
} // namespace landxmltest
