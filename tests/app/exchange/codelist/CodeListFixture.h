#pragma once
// The IDEX import and the code-list transfer on a fresh root: the exchange
// formats' fixture with the real job storage, a current job named in system
// text 913 and a serial line that answers each reply with the next line a
// test queued (none left: silent, so the driver's wait runs out).
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FormatterFixture.h"
#include "app/exchange/idex/IdexImport.h"
#include "app/storage/FSCodelistC.h"
#include "app/storage/FSCodelistNameC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSStorageC.h"
#include "devices/EventMgr/EventMgrC.h"
#include "devices/channels/ComChannelHolderIC.h"
#include "devices/interface/TSCOMStrEventC.h"
#include "support/ClockPumpC.h"
#include "support/LetGoVfs.h"
#include "support/LockHolderC.h"
#include "support/SqliteRows.h"

namespace codelisttest
{
inline const char* const CURRENT = "SITE";

// Notes every text sent; a reply "?" or "@W127" or any other brings the
// next queued line.
class FeedLineD : public ComChannelHolderIC
{
public:
    short send(const char* text) override
    {
        sent.push_back(text);
        if (!queue.empty())
        {
            const std::string next = queue.front();
            queue.pop_front();
            EventMgrC::getInstance()->SendEvent(TSCOMStrEventC(next.c_str()));
        }
        return 0;
    }
    std::vector<std::string> sent;
    std::deque<std::string> queue;
};

class CodeListFixture : public formattertest::FormatterFixture
{
protected:
    void SetUp() override
    {
        FormatterFixture::SetUp();
        ComChannelHolderIC::install(&m_feed);
        ASSERT_EQ(devSetSysAscii(913, CURRENT), 0);
        ASSERT_EQ(devSetSysAscii(1011, ""), 0);
        ASSERT_EQ(devSetStatus(136, 0), 0);
        ASSERT_EQ(devSetStatus(188, 0), 0);
        idexResetCodeTable();
    }
    void TearDown() override
    {
        closeFile();
        ComChannelHolderIC::install(&m_line);
        FormatterFixture::TearDown();
    }

    std::FILE* openFile(const std::string& text)
    {
        closeFile();
        const std::string path = m_root.host("import.idx");
        std::ofstream(path, std::ios::binary) << text;
        m_file = std::fopen(path.c_str(), "r");
        EXPECT_NE(m_file, nullptr);
        return m_file;
    }
    void closeFile()
    {
        if (m_file != nullptr)
            std::fclose(m_file);
        m_file = nullptr;
    }

    // A file import as the data-transfer dialog drives it: steps until not
    // 0; the last result.
    std::uint16_t importFile(const std::string& text, std::uint16_t mask)
    {
        IdexReaderC reader(openFile(text), true);
        if (mask == IDEX_MASK_CODE_LIST)
            idexResetCodeTable();
        std::uint16_t r = 0;
        for (int i = 0; i < 100000 && r == 0; ++i)
            r = idexImportStep(reader, mask);
        closeFile();
        return r;
    }

    // A serial import: the first line starts it, the rest come one per
    // reply; the wait for a line beyond them runs on the manual clock.
    std::uint16_t importSerial(const std::vector<std::string>& lines, std::uint16_t mask)
    {
        m_feed.sent.clear();
        m_feed.queue.assign(lines.begin() + 1, lines.end());
        std::uint16_t r = 0;
        {
            entry::ClockPumpC pump(m_clock, 500, [] { return false; });
            r = idexImportAll(lines.front().c_str(), mask);
        }
        return r;
    }

    static std::vector<std::string> pointIds(const char* job)
    {
        std::vector<std::string> out;
        FSFixedPointIteratorC it;
        it.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
        if (!it.open(job) || it.getCount() <= 0)
            return out;
        do
        {
            FSRecordRefT ref;
            it.getCurrentRef(ref);
            std::string id;
            FSStorageC::getInstance()->getTextId(ref, id);
            out.push_back(id);
        } while (!it.isLast() && it.next());
        return out;
    }
    static bool fixedPointJobExists(const char* job)
    {
        std::string alias;
        int id = 0;
        return FSStorageC::getInstance()->getDatabase().findJob(job, FS_CONTENT_FIXPOINT, alias, id);
    }
    static void storePoint(const char* job, const char* id)
    {
        FSFixedPointC p;
        p.setJobName(job);
        p.setPointId(id);
        p.setEasting(1.0);
        p.setNorthing(2.0);
        p.setHeight(3.0);
        ASSERT_TRUE(p.store()) << id;
    }
    static void storeFixedJob(const char* job)
    {
        FSJobC j;
        j.setName(job);
        ASSERT_TRUE(j.setContentType(FS_CONTENT_FIXPOINT));
        ASSERT_TRUE(j.store());
    }
    // The stored codes in record order.
    static std::vector<FSCodelistC> storedCodes()
    {
        std::vector<FSCodelistC> out;
        FSItemIteratorC walk;
        walk.setWrapAround(false);
        if (!walk.startOn(FS_CONTENT_CODELIST, FS_CODELIST_JOB, FS_ITEM_CODELIST, true, false) ||
            walk.getCount() <= 0)
            return out;
        do
        {
            FSRecordRefT ref;
            walk.getCurrentRef(ref);
            FSCodelistC code;
            if (code.load(ref))
                out.push_back(code);
        } while (!walk.isLast() && walk.next());
        return out;
    }
    static std::vector<std::string> storedCodeTexts()
    {
        std::vector<std::string> out;
        for (const FSCodelistC& c : storedCodes())
            out.push_back(c.getCode());
        return out;
    }
    static std::vector<std::string> storedNames()
    {
        std::vector<std::string> out;
        FSItemIteratorC walk;
        walk.setWrapAround(false);
        if (!walk.startOn(FS_CONTENT_CODELIST, FS_CODELIST_JOB, FS_ITEM_CODELIST_NAME, false, false) ||
            walk.getCount() <= 0)
            return out;
        do
        {
            FSRecordRefT ref;
            walk.getCurrentRef(ref);
            FSCodelistNameC name;
            if (name.load(ref))
                out.push_back(name.getName());
        } while (!walk.isLast() && walk.next());
        return out;
    }
    static void storeCodeList(const char* name, const std::vector<std::string>& codes)
    {
        if (name != nullptr)
        {
            FSCodelistNameC n;
            n.setName(name);
            ASSERT_TRUE(n.store());
        }
        for (const std::string& c : codes)
        {
            FSCodelistC code;
            code.setCode(c.c_str());
            ASSERT_TRUE(code.store()) << c;
        }
    }
    std::string sysText(unsigned short id)
    {
        char text[DEV_SYS_TEXT_SIZE] = {};
        devGetSysAscii(id, text);
        return text;
    }

    FeedLineD m_feed;
    std::FILE* m_file = nullptr;
};

// Another program (Python's sqlite3) holds a job's file while an action
// looks up what it deletes or replaces, and lets go right after this
// process's wait for the file gave up: what the action does next meets a
// free file. The wait runs on the manual clock.
class HeldFileFixture : public CodeListFixture
{
protected:
    void SetUp() override
    {
        letgovfs::install();
        CodeListFixture::SetUp();
    }
    void TearDown() override
    {
        CodeListFixture::TearDown();
        letgovfs::uninstall();
    }
    std::string jobFile(const char* job, int contentType)
    {
        return m_root.host("Internal Memory/DB/" + ISDatabaseC::makeFileName(job, contentType));
    }
    // The action's result with the job's file held until the first give-up
    // (asserts in the caller: the file's rows are the same before and
    // after).
    template <class ActionT>
    auto whileHeld(const char* job, int contentType, ActionT action)
    {
        ISConnectionC& connection = FSStorageC::getInstance()->getConnection();
        const std::string file = jobFile(job, contentType);
        const std::string folder = m_root.host("holder");
        std::filesystem::create_directories(folder);
        LockHolderC holder(file, "exclusive", folder);
        EXPECT_TRUE(holder.holds()) << holder.answer();
        const std::uint64_t giveUps = connection.getBusyGiveUps();
        letgovfs::arm(ISDatabaseC::makeFileName(job, contentType),
                      [&connection, giveUps] { return connection.getBusyGiveUps() > giveUps; },
                      [&holder] { holder.release(); });
        auto result = [&] {
            ::ClockPumpC pump(m_clock, ISConnectionC::BUSY_PAUSE_MS);
            return action();
        }();
        letgovfs::disarm();
        holder.release();
        EXPECT_GT(connection.getBusyGiveUps(), giveUps) << "the action met no held file";
        EXPECT_FALSE(connection.isInTransaction());
        return result;
    }
};

// Joins lines with CR LF, one after the last too.
inline std::string crlf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines)
        text += l + "\r\n";
    return text;
}

// A coordinate file: HEADER with PROJECT, then the rows of DATABASE/POINTS.
inline std::vector<std::string> pointFile(const std::vector<std::string>& rows, bool closed = true)
{
    std::vector<std::string> lines = {"HEADER", "\tVERSION 1.20", "\tPROJECT", "\t\tNAME\t\"X\"", "\tEND PROJECT",
                                      "END HEADER", "DATABASE",
                                      "\tPOINTS (PointNo, PointID, East, North, Elevation, Code, Date, CLASS)"};
    lines.insert(lines.end(), rows.begin(), rows.end());
    if (closed)
    {
        lines.push_back("\tEND POINTS");
        lines.push_back("END DATABASE");
    }
    return lines;
}

inline std::string pointRow(int n, const std::string& id, double e, double no, double h)
{
    char row[200];
    std::snprintf(row, sizeof row, "\t\t%d,\t\"%s\",\t%f,\t%f,\t%f,\t\"\",\t\t,\tFIX;", n, id.c_str(), e, no, h);
    return row;
}

// A code-list file: the codes (code, name) and the attribute rows as given.
inline std::vector<std::string> codeListFile(const std::vector<std::string>& codeRows,
                                             const std::vector<std::string>& attributeRows,
                                             const char* name = "Roads")
{
    std::vector<std::string> lines = {"HEADER", "\tVERSION 1.20", "END HEADER", "DEFINITIONS", "\tCODELIST",
                                      std::string("\t\tNAME\t\t\"") + name + "\"", "\t\tTEMPLATE_ID\t3",
                                      "\t\tCODES (Code, Name, OBJTYPE, LayerNo, Shortcut)"};
    lines.insert(lines.end(), codeRows.begin(), codeRows.end());
    lines.push_back("\t\tEND CODES");
    lines.push_back("\t\tATTRIBUTES (Attribute, Code, Default, DATATYPE, MANDATORY, HIDDEN)");
    lines.insert(lines.end(), attributeRows.begin(), attributeRows.end());
    lines.push_back("\t\tEND ATTRIBUTES");
    lines.push_back("\tEND CODELIST");
    lines.push_back("END DEFINITIONS");
    return lines;
}

inline std::string codeRow(const std::string& code, const std::string& shortcut = "")
{
    return "\t\t  \"" + code + "\",\t\"D " + code + "\",\tPOINT,\t1,\t" + shortcut + ";";
}
} // namespace codelisttest
