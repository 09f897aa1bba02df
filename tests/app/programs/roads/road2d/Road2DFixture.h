#pragma once
// The fixture of the road 2D tests: the survey's fixture (real job files,
// pools, boxes, a main object) running the road 2D program from its
// provider slot, with helpers to answer its dialogs as the operator does.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "SurveyFixture.h"
#include "app/framework/UserApplicationC.h"
#include "app/framework/UserCmdC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/PageWdgC.h"
#include "app/menus/InitDlgC.h"
#include "app/programs/roads/road2d/RoadApplC.h"
#include "app/storage/ISDatabaseC.h"

namespace road2dtest
{
using recording::RecordingRowT;
constexpr int BOX_NO_DISTANCE = 16140;
constexpr int BOX_NOT_VALID = 16150;
constexpr int BOX_ACCEPTED = 16160;
constexpr int BOX_CHECK_INPUT = 11375;
constexpr int BOX_POINT_DATA = 6110;
constexpr int BOX_POINT_ID = 6060;

class Road2DFixture : public survey::SurveyFixture
{
protected:
    void SetUp() override
    {
        SurveyFixture::SetUp();
        ASSERT_EQ(devSetStatus(174, 0), 0);
    }
    // The program as the programs menu starts it: from its slot, behind
    // the set-up panel.
    RoadApplC& startRoad()
    {
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        EXPECT_EQ(m_quill->startApplication(new UserApplicationC()), 0);
        ApplicationC* created = FieldProgramsIC::instance()->createRoadAppl();
        m_appl = dynamic_cast<RoadApplC*>(created);
        EXPECT_NE(m_appl, nullptr);
        EXPECT_EQ(m_quill->startApplication(created), 0);
        return *m_appl;
    }
    // Through the set-up to the element selection.
    void toSelection()
    {
        startRoad();
        ASSERT_EQ(topId(), RoadApplC::SETUP_DIALOG);
        boxesOf([&] { EXPECT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
        ASSERT_EQ(topId(), 16000);
    }
    Road2DDataT& data() { return m_appl->getData(); }
    std::vector<int> press(std::int16_t softkey)
    {
        return boxesOf([&] { EXPECT_TRUE(pressSoftkey(softkey)) << softkey; });
    }
    std::vector<int> key(std::int32_t code)
    {
        return boxesOf([&] { deliverKey(code); });
    }
    // The target of the next measurement.
    void target(double east, double north, double height)
    {
        m_observation->values[81] = east;
        m_observation->values[82] = north;
        m_observation->values[83] = height;
    }
    AdgetC* adgetById(std::int16_t id)
    {
        draw();
        auto* tree = top() != nullptr ? dynamic_cast<DialogWdgC*>(top()->getWidget()) : nullptr;
        for (int p = 0; tree != nullptr && p < tree->getPageCount(); ++p)
            if (PageWdgC* page = tree->getPage(p))
                for (int i = 0; i < page->getChildCount(); ++i)
                    if (page->getChild(i)->getAdgetId() == id && page->getChild(i)->getAdget() != nullptr)
                        return page->getChild(i)->getAdget();
        return nullptr;
    }
    // The operator changed the field (its value already set): the field's
    // command through the dialog; the boxes it showed.
    std::vector<int> edited(std::int16_t id)
    {
        AdgetC* field = adgetById(id);
        EXPECT_NE(field, nullptr) << id;
        return boxesOf([&] {
            auto* command = new UserCmdC(CMD_KIND_USER, 0);
            command->setTarget(field);
            CommandC* c = command;
            top()->filterCommand(c);
            if (c != nullptr)
            {
                if (ApplCmdC* appl = toApplCmd(c))
                    appl->setExecutor(m_quill.get());
                c->execute();
            }
            delete c;
        });
    }
    // The current job (the set-up may have made one).
    static std::string job() { return text(913); }
    // The records of a type in the current job, in storage order.
    static std::vector<RecordingRowT> rowsOf(int type)
    {
        std::vector<RecordingRowT> out;
        for (const RecordingRowT& row : rows(job().c_str()))
            if (row.type == type)
                out.push_back(row);
        return out;
    }
    // The records of a type in the current job, loaded, in storage order.
    template <class T>
    static std::vector<T> records(int type)
    {
        return recordsOf<T>(type, job().c_str());
    }
    // The fixed points of the current job, in storage order.
    static std::vector<FSFixedPointC> fixedPoints() { return fixedPointsOf(job().c_str()); }
    int alarms() { return calls("beepAlarm"); }
    // The host path of the current job's measurement file.
    std::string measurementFile()
    {
        return m_root.host("Internal Memory/DB/" + ISDatabaseC::makeFileName(job(), FS_CONTENT_MEASUREMENT));
    }
    // A job file's rows as Python's sqlite3 reads them, not through the
    // storage: a line each, row id, item type and the decoded fields (a
    // measurement's point id first after its header).
    std::string outsideRows(const std::string& file)
    {
        const std::string script = m_root.outside() + "/job_rows.py";
        std::ofstream(script) << "import sqlite3, sys\n"
                                 "sys.path.insert(0, sys.argv[2])\n"
                                 "from read_records import decode\n"
                                 "db = sqlite3.connect('file:%s?mode=ro' % sys.argv[1], uri=True)\n"
                                 "for recid, blob in db.execute('SELECT fs_recid, fs_object FROM fs_main "
                                 "ORDER BY fs_recid'):\n"
                                 "    t, tokens = decode(bytes(blob))\n"
                                 "    print(recid, t, ' '.join(tokens))\n";
        const std::string command = "/usr/bin/python3 -B '" + script + "' '" + file +
                                    "' " ORLA_SOURCE_DIR "/tests/app/storage/python 2>&1";
        std::string out;
        if (FILE* reader = ::popen(command.c_str(), "r"))
        {
            char buffer[512];
            while (std::fgets(buffer, sizeof buffer, reader) != nullptr)
                out += buffer;
            EXPECT_EQ(::pclose(reader), 0) << out;
        }
        return out;
    }
    static std::vector<std::string> linesOf(const std::string& text)
    {
        std::vector<std::string> out;
        std::size_t at = 0;
        for (std::size_t end = text.find('\n'); end != std::string::npos; at = end + 1, end = text.find('\n', at))
            out.push_back(text.substr(at, end - at));
        return out;
    }
    // The rows of the item type that after (outsideRows) adds to before;
    // the rows before stay as they were.
    static std::vector<std::string> addedRowsOf(const std::string& before, const std::string& after, int type)
    {
        const std::vector<std::string> old = linesOf(before);
        const std::vector<std::string> now = linesOf(after);
        std::vector<std::string> out;
        EXPECT_GE(now.size(), old.size()) << after;
        if (now.size() < old.size())
            return out;
        EXPECT_EQ(std::vector<std::string>(now.begin(), now.begin() + static_cast<long>(old.size())), old);
        const std::string word = " " + std::to_string(type) + " ";
        for (std::size_t i = old.size(); i < now.size(); ++i)
        {
            // "row type fields": the item type is the second word.
            const std::size_t space = now[i].find(' ');
            if (now[i].compare(space, word.size(), word) == 0)
                out.push_back(now[i]);
        }
        return out;
    }

    RoadApplC* m_appl = nullptr;
};
} // namespace road2dtest
