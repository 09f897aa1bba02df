#pragma once
// The fixture of the data manager's tests: the survey's fixture (real job
// files, pools, message boxes, a main object) with the data manager started
// above the survey, records written by the record classes, and the boxes
// shown counted through the recording widget factory.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "SurveyFixture.h"
#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamEvd31DlgC.h"
#include "app/data/manager/DamEvd3XDlgC.h"
#include "app/data/manager/DataManagerBoxesC.h"
#include "app/framework/DlgCmdC.h"
#include "app/storage/FSFreeCodingValueC.h"
#include "app/storage/FSHeightTransferResidualC.h"
#include "app/storage/FSHeightTransferResultC.h"
#include "app/storage/FSOrientationResidualC.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSStationResidualC.h"
#include "app/storage/FSStationResultC.h"

namespace dam
{
using namespace survey;

class DataManagerFixture : public SurveyFixture
{
protected:
    void SetUp() override
    {
        SurveyFixture::SetUp();
        DataManagerBoxesC::installIfEmpty();
    }
    void TearDown() override
    {
        m_quill.reset();
        QuillIC::install(nullptr);
        DataManagerBoxesC::destroyInstance();
        SurveyFixture::TearDown();
    }

    template <class RecordT>
    static FSRecordRefT storeIn(RecordT& record, const char* job = "SITE")
    {
        record.setJobName(job);
        EXPECT_TRUE(record.store());
        return record.getRecordRef();
    }
    static FSRecordRefT station(const char* id, const char* job = "SITE")
    {
        FSStationC record;
        record.setPointId(id);
        record.setEasting(1000.0);
        record.setNorthing(2000.0);
        record.setHeight(100.0);
        record.setInstrumentHeight(1.5);
        return storeIn(record, job);
    }
    static FSRecordRefT measurement(const char* id, const char* job = "SITE")
    {
        FSMeasurementC record;
        record.setPointId(id);
        record.setHz(1.0);
        record.setV(1.5);
        record.setSlopeDistance(10.0);
        return storeIn(record, job);
    }
    static FSRecordRefT orientation(const char* id, std::int16_t targets, bool flagOne, const char* job = "SITE")
    {
        FSOrientationResultC record;
        record.setPointId(id);
        record.setAzimuth(0.75);
        record.setTargetCount(targets);
        record.setOrientationFlag(flagOne);
        return storeIn(record, job);
    }
    static FSRecordRefT freeCoding(const char* job = "SITE")
    {
        FSFreeCodingValueC record;
        record.setCode("TREE");
        return storeIn(record, job);
    }

    // The survey running with the data manager started above it.
    DamApplC& startManager(std::int16_t page = DamApplC::PAGE_SELECTION)
    {
        startSurvey();
        auto* manager = new DamApplC(page);
        EXPECT_TRUE(manager->prepareStart());
        EXPECT_EQ(m_quill->startApplication(manager), 0);
        return *manager;
    }
    DamApplC* manager() const
    {
        ApplicationC* top = m_quill != nullptr ? m_quill->getTopApplication() : nullptr;
        return dynamic_cast<DamApplC*>(top);
    }
    DamEvd3XDlgC* viewer() const { return dynamic_cast<DamEvd3XDlgC*>(top()); }
    DamEvd31DlgC* selection() const { return dynamic_cast<DamEvd31DlgC*>(top()); }
    // Runs the command of a data-manager operation as the main loop does.
    void run(CommandC* command)
    {
        if (command == nullptr)
            return;
        if (command->getTarget() == nullptr)
            command->setTarget(manager());
        bindDlgCmdExecutor(command, manager());
        if (ApplCmdC* appl = toApplCmd(command))
            appl->setExecutor(m_quill.get());
        command->execute();
        delete command;
    }
    // Selection and walk through the application, as the show softkey does.
    bool openAndStep(const char* stationFilter, const char* pointFilter = "*", bool forward = true)
    {
        DamApplC* dam = manager();
        dam->setStationFilter(wide(stationFilter));
        dam->setPointFilter(wide(pointFilter));
        dam->setForward(forward);
        if (!dam->openRecordList(false))
            return false;
        CommandC* command = nullptr;
        const bool shown = dam->stepToMatchingRecord(command, !forward);
        run(command);
        return shown;
    }
    // The key of the record the list stands on.
    std::int32_t currentKey() const
    {
        FSRecordRefT ref;
        manager()->getRecordList().getCurrentRef(ref);
        return ref.key;
    }
    int shown(int id) const
    {
        return static_cast<int>(std::count(m_factory.shown.begin(), m_factory.shown.end(), id));
    }
    static std::string str(const FixStringT& value) { return msgbox::narrow(value); }
};
} // namespace dam
