// The fixed-point and alignment exchange end to end on an instrument root,
// driven as the export and import dialogs will (the output object on the
// file device with the export memory's scratch file, the exporter stepped
// to its end, the file copied to its target; the import holding one
// transaction around the file):
// - a fixed-point job of 500 points exported as GSI8, GSI16, ASCII and with
//   DXF.FRT, read by an independent checker (check_fixpoints.py: its own
//   GSI reader, csv, python3-ezdxf, the job file through sqlite3), and each
//   file but the DXF imported into a new job with the same points;
// - files broken in the middle (a line cut short, a line of binary bytes):
//   the import stops at that line and the job is as it was before;
// - road alignments (every horizontal element type, a vertical one) as ALN
//   and PRF files, read by the same checker and imported back;
// - GSI lines of a python3-serial client on the simulator's cable port,
//   received and imported.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "AlignmentRecords.h"
#include "FormatterFixture.h"
#include "app/exchange/alignment/ExportAlnObjC.h"
#include "app/exchange/alignment/ImportAlnObjC.h"
#include "app/exchange/ascii/AsciiExportC.h"
#include "app/exchange/ascii/AsciiImportC.h"
#include "app/exchange/fixpoints/FixC.h"
#include "app/exchange/fixpoints/ImportConflict.h"
#include "app/exchange/fixpoints/ImportTransactionC.h"
#include "app/exchange/landxml/XMLExportC.h"
#include "app/exchange/landxml/XMLExportUSBC.h"
#include "app/exchange/userformat/CFormat.h"
#include "app/exchange/userformat/FormatListC.h"
#include "app/framework/DevFacade.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSUgtFixedPointC.h"
#include "devices/GSI/GsiCodecC.h"
#include "devices/GSI/GsiPrintfOutputHelperC.h"
#include "devices/interface/CDunvInterface.h"
#include "platform/CoreTypes.h"
#include "platform/FileSystem.h"
#include "sim/InstrumentSimC.h"
#include "support/Eventually.h"
#include "support/TempRootC.h"

namespace fixpointsrun
{
namespace fs = std::filesystem;
using alignmentrecords::ElementT;
using alignmentrecords::elementsOf;
using alignmentrecords::storeAlignment;

const unsigned short STATUS_GSI16 = 137;
const char* const JOB = "FIX500";
const char* const CHECKER = ORLA_SOURCE_DIR "/tests/app/exchange/python/check_fixpoints.py";

struct PointT
{
    std::string id;
    double e = INVALID_DOUBLE;
    double n = INVALID_DOUBLE;
    double h = INVALID_DOUBLE;
    bool extended = false;
    double second = INVALID_DOUBLE;
    std::string remark;
};

double mm(double metres)
{
    return std::round(metres * 1000.0) / 1000.0;
}

// Plain and extended points, ids with letters, negative heights and one
// point of a height alone; values on whole millimetres (the GSI8 digit).
std::vector<PointT> fiveHundredPoints()
{
    std::vector<PointT> points;
    for (int i = 0; i < 500; ++i)
    {
        PointT p;
        const char* prefix[] = {"P", "K", "ST"};
        p.id = prefix[i % 3] + std::to_string(i) + (i % 3 == 1 ? "A" : "");
        if (i != 0)
        {
            p.e = mm(1000.0 + i * 1.2345);
            p.n = mm(5000.0 + i * 2.3456);
        }
        p.h = mm(i % 10 == 5 ? -12.345 - i * 0.001 : 100.0 + i * 0.011);
        if (i % 7 == 3)
        {
            p.extended = true;
            p.second = mm(0.1 + (i % 50) * 0.01);
            p.remark = "R" + std::to_string(i);
        }
        points.push_back(p);
    }
    return points;
}

void storePoints(const char* job, const std::vector<PointT>& points)
{
    for (const PointT& p : points)
    {
        FSUgtFixedPointC extended;
        FSFixedPointC plain;
        FSFixedPointC& point = p.extended ? extended : plain;
        point.setJobName(job);
        point.setPointId(p.id.c_str());
        point.setEasting(p.e);
        point.setNorthing(p.n);
        point.setHeight(p.h);
        if (p.extended)
        {
            extended.setSecondHeight(p.second);
            extended.setRemark(p.remark.c_str());
        }
        ASSERT_TRUE(point.store()) << p.id;
    }
}

void makeFixedPointJob(const char* name)
{
    FSJobC job;
    job.setName(name);
    ASSERT_TRUE(job.setContentType(FS_CONTENT_FIXPOINT));
    ASSERT_TRUE(job.store());
}

// The points of a job in record order (extended ones with their fields).
std::vector<PointT> pointsOf(const char* job)
{
    std::vector<PointT> out;
    FSFixedPointIteratorC it;
    it.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
    if (!it.open(job) || it.getCount() <= 0)
        return out;
    do
    {
        FSRecordRefT ref;
        it.getCurrentRef(ref);
        std::uint8_t type = 0;
        FSStorageC::getInstance()->getItemType(ref, type);
        PointT p;
        FSUgtFixedPointC extended;
        FSFixedPointC plain;
        FSFixedPointC& point = type == FS_ITEM_UGT_FIXED_POINT ? extended : plain;
        if (!point.load(ref))
            continue;
        p.id = point.getPointId();
        p.e = point.getEasting();
        p.n = point.getNorthing();
        p.h = point.getHeight();
        if (type == FS_ITEM_UGT_FIXED_POINT)
        {
            p.extended = true;
            p.second = extended.getSecondHeight();
            p.remark = extended.getRemark();
        }
        out.push_back(p);
    } while (!it.isLast() && it.next());
    return out;
}

void expectValue(const std::string& what, double got, double want)
{
    if (want < INVALID_DOUBLE)
        EXPECT_NEAR(got, want, 1.5e-3) << what;
    else
        EXPECT_FALSE(got < INVALID_DOUBLE) << what << " " << got;
}

// The job's points against the expected ones; extendedToo: the second
// height and remark as well (the ASCII import takes four columns).
void expectSamePoints(const std::string& what, const std::vector<PointT>& got, const std::vector<PointT>& want,
                      bool extendedToo)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i)
    {
        const std::string where = what + " " + want[i].id;
        EXPECT_EQ(got[i].id, want[i].id) << where;
        expectValue(where + " E", got[i].e, want[i].e);
        expectValue(where + " N", got[i].n, want[i].n);
        expectValue(where + " H", got[i].h, want[i].h);
        if (!extendedToo)
            continue;
        EXPECT_EQ(got[i].extended, want[i].extended) << where;
        if (want[i].extended)
        {
            expectValue(where + " second height", got[i].second, want[i].second);
            EXPECT_EQ(got[i].remark, want[i].remark) << where;
        }
    }
}

std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The lines of a file, without their CR LF; empty lines dropped.
std::vector<std::string> linesOf(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

// The output object on the file device with the export memory's scratch
// file while the steps run, then the file copied to the target (a path of
// the root), as the export dialogs do; the steps' answer (-2: no copy).
template <class StepsT>
short exportThroughScratch(const std::u16string& target, StepsT steps)
{
    const std::u16string scratch = GsiCodecC::scratchFilePath();
    GsiPrintfOutputHelperC* output = GsiPrintfOutputHelperC::Instance();
    output->SetOutputDevice(GsiPrintfOutputHelperC::OUTPUT_FILE);
    output->SetFileName(scratch.c_str());
    const short result = steps();
    GsiPrintfOutputHelperC::CleanUp();
    if (plat::copyFile(scratch, target, false) != plat::Rc::Ok)
        return -2;
    devDeleteFile(scratch.c_str(), true);
    return result;
}

// The fixed-point export stepped to its end; the last step (-1: no start).
short exportFixTo(const char* job, const std::u16string& target)
{
    return exportThroughScratch(target, [job] {
        FixC exporter(job, false, true);
        exporter.prepareExport();
        short result = -1;
        if (exporter.startJob())
            for (int i = 0; i < 100000; ++i)
            {
                result = exporter.step();
                if (result == FixC::STEP_DONE || result == FixC::STEP_ERROR)
                    break;
            }
        return result;
    });
}

// A GSI (or CAD) file into a job as the import dialog drives it: one
// transaction, every line a point. 0 when all were stored (committed),
// else the number of the first line that gave no point (rolled back).
int importFixFile(const std::string& bytes, const char* job, std::int32_t mode)
{
    ImportTransactionC transaction;
    FixC importer(job, false, true);
    importer.prepareImport();
    int number = 0;
    std::istringstream in(bytes);
    std::string line;
    while (std::getline(in, line))
    {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        if (!importer.scanImportLine(line.c_str()) || importer.storeImportedPoint(mode, nullptr) != IMPORT_STORED)
            return number;
    }
    transaction.commit();
    return 0;
}

// An ASCII file (a header line, then id, E, N, H) likewise.
int importAsciiFile(const std::string& bytes, const char* job)
{
    ImportTransactionC transaction;
    ACI::AsciiImportDefT layout;
    std::snprintf(layout.jobName, sizeof layout.jobName, "%s", job);
    layout.firstLine = 2;
    layout.delimiter = u',';
    layout.columns = {ACI::COLUMN_POINT_ID, ACI::COLUMN_EASTING, ACI::COLUMN_NORTHING, ACI::COLUMN_HEIGHT};
    auto importer = ACI::AsciiImportC::create(&layout);
    int number = 0;
    std::istringstream in(bytes);
    std::string line;
    while (std::getline(in, line))
    {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Latin-1 bytes widened as the file reader does.
        std::u16string wide;
        for (char c : line)
            wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
        std::int32_t mode = IMPORT_NO_CHECK;
        const short result = importer->parseLine(wide.c_str(), mode, nullptr);
        if (result != IMPORT_STORED && !(result == IMPORT_SKIPPED && number < 2))
            return number;
    }
    transaction.commit();
    return 0;
}

int runChecker(const std::string& what, const fs::path& folder, std::string& output)
{
    const std::string command =
        std::string("/usr/bin/python3 -B ") + CHECKER + " " + what + " '" + folder.string() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe) != nullptr)
        output += buf;
    return ::pclose(pipe);
}

class FixPointsRunFiles : public formattertest::FormatterFixture
{
protected:
    void SetUp() override
    {
        FormatterFixture::SetUp();
        ASSERT_EQ(devSetStatus(STATUS_GSI16, 0), 0);
        ASSERT_EQ(devSetStatus(FormatListC::STATUS_SELECTED, 0), 0);
        fs::create_directories(m_root.host("Hard Disk"));
        m_out = fs::path(m_root.outside()) / "files";
        fs::create_directories(m_out);
    }
    void TearDown() override
    {
        CFormat::instance().reset();
        FormatterFixture::TearDown();
    }
    static void select(std::int32_t format, short gsi16)
    {
        ASSERT_EQ(devSetStatus(STATUS_GSI16, gsi16), 0);
        FormatListC list(false);
        ASSERT_EQ(list.selectFormat(format), 1);
    }
    // The job files, closed, checked by SQLite itself; the names of those
    // that are not "ok".
    std::vector<std::string> damagedJobFiles()
    {
        FSStorageC::destroyInstance();
        std::vector<std::string> damaged;
        for (const auto& entry : fs::directory_iterator(m_root.host("Internal Memory/DB")))
        {
            if (entry.path().extension() != ".db")
                continue;
            sqlite3* db = nullptr;
            std::string answer = "cannot open";
            if (sqlite3_open_v2(entry.path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
            {
                sqlite3_stmt* statement = nullptr;
                if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
                    sqlite3_step(statement) == SQLITE_ROW)
                    answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                sqlite3_finalize(statement);
            }
            sqlite3_close(db);
            if (answer != "ok")
                damaged.push_back(entry.path().filename().string() + ": " + answer);
        }
        return damaged;
    }
    fs::path m_out;
};

TEST_F(FixPointsRunFiles, FiveHundredPointsInEveryFormatReadOutsideAndImportedBack)
{
    const std::vector<PointT> points = fiveHundredPoints();
    makeFixedPointJob(JOB);
    storePoints(JOB, points);
    fs::create_directories(m_root.host("Application Data"));
    fs::copy_file(fs::path(ORLA_RESOURCE_DIR) / "Application Data" / "DXF.FRT",
                  m_root.host("Application Data/DXF.FRT"), fs::copy_options::overwrite_existing);

    struct CaseT
    {
        const char* file;
        std::int32_t format;
        short gsi16;
    };
    for (const CaseT& c : {CaseT{"points8.gsi", 0, 0}, CaseT{"points16.gsi", 0, 1}, CaseT{"points.dxf", 4, 0}})
    {
        SCOPED_TRACE(c.file);
        select(c.format, c.gsi16);
        const std::string name(c.file);
        EXPECT_EQ(exportFixTo(JOB, u"\\Hard Disk\\" + std::u16string(name.begin(), name.end())), FixC::STEP_DONE);
        fs::copy_file(m_root.host("Hard Disk/" + name), m_out / name);
    }
    select(0, 0);
    // ASCII: a header line, then id, E, N, H, second height, remark.
    ASSERT_EQ(devSetStatus(ACI::STATUS_HEADER, 1), 0);
    ASSERT_EQ(devSetStatus(ACI::STATUS_DELIMITER, 0), 0);
    const short columns[ACI::EXPORT_COLUMNS] = {1, 2, 3, 4, 7, 8, 0, 0};
    for (int i = 0; i < ACI::EXPORT_COLUMNS; ++i)
        ASSERT_EQ(devSetStatus(static_cast<unsigned short>(ACI::STATUS_FIRST_COLUMN + i), columns[i]), 0);
    {
        ACI::AsciiExportC exporter(u"\\Hard Disk\\points.csv", u"FIX500", true);
        short result = 0;
        for (int i = 0; i < 1000 && result == 0; ++i)
            result = exporter.writeNextLine();
        EXPECT_EQ(result, ACI::AsciiExportC::EXPORT_END);
    }
    fs::copy_file(m_root.host("Hard Disk/points.csv"), m_out / "points.csv");

    // What the checker compares with: the points as stored, and the job file.
    {
        std::ofstream expected(m_out / "expected.txt");
        for (const PointT& p : points)
        {
            auto number = [](double v) { return v < INVALID_DOUBLE ? std::to_string(v) : std::string("-"); };
            expected << p.id << ' ' << number(p.e) << ' ' << number(p.n) << ' ' << number(p.h) << ' '
                     << (p.extended ? number(p.second) + " " + p.remark : std::string("- -")) << '\n';
        }
    }
    FSStorageC::destroyInstance();
    fs::copy(m_root.host("Internal Memory/DB"), m_out / "DB");
    std::string output;
    EXPECT_EQ(runChecker("points", m_out, output), 0) << output;
    EXPECT_NE(output.find("points 500"), std::string::npos) << output;

    // Each file but the DXF into a new job: the same points.
    select(0, 0);
    makeFixedPointJob("BACK8");
    EXPECT_EQ(importFixFile(fileText(m_out / "points8.gsi"), "BACK8", IMPORT_NO_CHECK), 0);
    expectSamePoints("GSI8", pointsOf("BACK8"), points, true);
    makeFixedPointJob("BACK16");
    EXPECT_EQ(importFixFile(fileText(m_out / "points16.gsi"), "BACK16", IMPORT_NO_CHECK), 0);
    expectSamePoints("GSI16", pointsOf("BACK16"), points, true);
    makeFixedPointJob("BACKCSV");
    EXPECT_EQ(importAsciiFile(fileText(m_out / "points.csv"), "BACKCSV"), 0);
    expectSamePoints("ASCII", pointsOf("BACKCSV"), points, false);
    EXPECT_EQ(damagedJobFiles(), std::vector<std::string>{});
}

TEST_F(FixPointsRunFiles, ABrokenFileStopsAtItsLineAndLeavesTheJobAsItWas)
{
    std::vector<PointT> points = fiveHundredPoints();
    points.resize(300);
    makeFixedPointJob(JOB);
    storePoints(JOB, points);
    select(0, 0);
    ASSERT_EQ(exportFixTo(JOB, u"\\Hard Disk\\points8.gsi"), FixC::STEP_DONE);
    const std::vector<std::string> lines = linesOf(fileBytes("Hard Disk/points8.gsi"));
    ASSERT_EQ(lines.size(), points.size());
    ASSERT_EQ(devSetStatus(ACI::STATUS_HEADER, 1), 0);
    ASSERT_EQ(devSetStatus(ACI::STATUS_DELIMITER, 0), 0);
    const short columns[ACI::EXPORT_COLUMNS] = {1, 2, 3, 4, 0, 0, 0, 0};
    for (int i = 0; i < ACI::EXPORT_COLUMNS; ++i)
        ASSERT_EQ(devSetStatus(static_cast<unsigned short>(ACI::STATUS_FIRST_COLUMN + i), columns[i]), 0);
    {
        ACI::AsciiExportC exporter(u"\\Hard Disk\\points.csv", u"FIX500", true);
        short result = 0;
        for (int i = 0; i < 1000 && result == 0; ++i)
            result = exporter.writeNextLine();
        ASSERT_EQ(result, ACI::AsciiExportC::EXPORT_END);
    }
    const std::vector<std::string> rows = linesOf(fileBytes("Hard Disk/points.csv"));
    ASSERT_EQ(rows.size(), points.size() + 1);

    auto joined = [](const std::vector<std::string>& from, std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count && i < from.size(); ++i)
            text += from[i] + "\r\n";
        return text;
    };
    const std::string binary("\x01\x80\xff\xfe\x1b[2J\x7f\x90\xe9\xa0\x02\x03", 14);
    // A file cut in the middle of line 201: the id and half the easting.
    const std::string cut = joined(lines, 200) + lines[200].substr(0, 24);
    std::string withBinary = joined(lines, 119) + binary + "\r\n" + joined(std::vector<std::string>(lines.begin() + 120, lines.end()), 500);
    std::string csvBinary = joined(rows, 60) + binary + "\r\n" + joined(std::vector<std::string>(rows.begin() + 61, rows.end()), 500);

    // Into the job itself (every id a conflict in mode 3) and into a job of
    // earlier imports (mode 0): the same points afterwards either way.
    makeFixedPointJob("EARLIER");
    ASSERT_EQ(importFixFile(joined(lines, 50), "EARLIER", IMPORT_NO_CHECK), 0);
    const std::vector<PointT> before = pointsOf(JOB);
    const std::vector<PointT> earlier = pointsOf("EARLIER");
    ASSERT_EQ(earlier.size(), 50u);
    struct CaseT
    {
        const char* what;
        const std::string* bytes;
        bool ascii;
        const char* job;
        std::int32_t mode;
        int line;
    };
    const CaseT cases[] = {
        {"cut, mode 0", &cut, false, "EARLIER", IMPORT_NO_CHECK, 201},
        {"cut, overwrite", &cut, false, JOB, IMPORT_OVERWRITE_ALL, 201},
        {"binary line, mode 0", &withBinary, false, "EARLIER", IMPORT_NO_CHECK, 120},
        {"binary line, rename", &withBinary, false, JOB, IMPORT_RENAME_ALL, 120},
        {"ASCII binary line", &csvBinary, true, "EARLIER", IMPORT_NO_CHECK, 61},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        const int at = c.ascii ? importAsciiFile(*c.bytes, c.job) : importFixFile(*c.bytes, c.job, c.mode);
        EXPECT_EQ(at, c.line);
        expectSamePoints(c.what, pointsOf(JOB), before, true);
        expectSamePoints(c.what, pointsOf("EARLIER"), earlier, true);
    }
    EXPECT_EQ(damagedJobFiles(), std::vector<std::string>{});
    EXPECT_EQ(pointsOf(JOB).size(), before.size());
}

// The alignment export, header and elements; the last element answer.
short exportAlignmentTo(const char* job, const std::u16string& target)
{
    return exportThroughScratch(target, [job] {
        ExportAlnObjC exporter(job);
        short last = -1;
        if (exporter.writeHeader())
            for (int i = 0; i < 1000; ++i)
            {
                last = exporter.writeNextElement();
                if (last != ExportAlnObjC::ELEMENT_WRITTEN)
                    break;
            }
        return last;
    });
}

// An alignment file's lines through the import; true when every line went.
bool importAlignmentFile(const std::string& bytes)
{
    ImportAlnObjC importer;
    for (const std::string& line : linesOf(bytes))
        if (!importer.scanLine(line.c_str()) || !importer.processLine())
            return false;
    return true;
}

TEST_F(FixPointsRunFiles, AlignmentFilesReadOutsideAndImportedBack)
{
    const std::vector<ElementT> horizontal = {
        {FS_ITEM_ALIGNMENT_LINE, 120.0, INVALID_DOUBLE, INVALID_DOUBLE},
        {FS_ITEM_ALIGNMENT_SPIRAL, 50.0, INVALID_DOUBLE, 200.0},
        {FS_ITEM_ALIGNMENT_CURVE, 80.0, 200.0, INVALID_DOUBLE},
        {FS_ITEM_ALIGNMENT_SPIRAL, 40.0, 250.0, INVALID_DOUBLE},
        {FS_ITEM_ALIGNMENT_SPIRAL, 30.0, 300.0, -150.0},
        {FS_ITEM_ALIGNMENT_SPIRAL, 30.0, 150.0, 600.0},
        {FS_ITEM_ALIGNMENT_PARABOLA, 60.0, 800.0, INVALID_DOUBLE},
    };
    const std::vector<ElementT> vertical = {
        {FS_ITEM_ALIGNMENT_LINE, 200.0, INVALID_DOUBLE, INVALID_DOUBLE},
        {FS_ITEM_ALIGNMENT_PARABOLA, 100.0, 5000.0, INVALID_DOUBLE},
        {FS_ITEM_ALIGNMENT_CURVE, 80.0, 3000.0, INVALID_DOUBLE},
        {FS_ITEM_ALIGNMENT_LINE, 150.0, INVALID_DOUBLE, INVALID_DOUBLE},
    };
    ASSERT_EQ(devSetStatus(STATUS_GSI16, 0), 0);
    storeAlignment("ALN_ROAD", 0, 1000.0, horizontal);
    storeAlignment("PRF_ROAD", 1, 1000.0, vertical);
    EXPECT_EQ(exportAlignmentTo("ALN_ROAD", u"\\Hard Disk\\road.aln"), ExportAlnObjC::ELEMENTS_DONE);
    EXPECT_EQ(exportAlignmentTo("PRF_ROAD", u"\\Hard Disk\\road.prf"), ExportAlnObjC::ELEMENTS_DONE);
    fs::copy_file(m_root.host("Hard Disk/road.aln"), m_out / "road.aln");
    fs::copy_file(m_root.host("Hard Disk/road.prf"), m_out / "road.prf");
    // What the checker compares with: the start chainage, then each element
    // as stored (type, length, first and second radius or parameter).
    for (const auto& [name, list] : {std::pair{"road_aln.txt", &horizontal}, std::pair{"road_prf.txt", &vertical}})
    {
        std::ofstream expected(m_out / name);
        expected << "1000\n";
        for (const ElementT& e : *list)
        {
            auto number = [](double v) { return v < INVALID_DOUBLE ? std::to_string(v) : std::string("-"); };
            const char* type = e.type == FS_ITEM_ALIGNMENT_LINE    ? "line"
                               : e.type == FS_ITEM_ALIGNMENT_CURVE ? "curve"
                               : e.type == FS_ITEM_ALIGNMENT_SPIRAL ? "spiral"
                                                                    : "parabola";
            expected << type << ' ' << e.length << ' ' << number(e.r1) << ' ' << number(e.r2) << '\n';
        }
    }
    std::string output;
    EXPECT_EQ(runChecker("alignments", m_out, output), 0) << output;

    double startHz = 0.0;
    double startVt = 0.0;
    const std::vector<ElementT> storedHz = elementsOf("ALN_ROAD", startHz);
    const std::vector<ElementT> storedVt = elementsOf("PRF_ROAD", startVt);
    ASSERT_EQ(storedHz.size(), horizontal.size() + 1);
    ASSERT_EQ(storedVt.size(), vertical.size() + 1);
    FSStorageC::getInstance()->deleteJobs(nullptr, FS_CONTENT_ALIGNMENT);
    EXPECT_TRUE(importAlignmentFile(fileText(m_out / "road.aln")));
    EXPECT_TRUE(importAlignmentFile(fileText(m_out / "road.prf")));
    for (const auto& [job, want, start] :
         {std::tuple{"ALN_ROAD", storedHz, startHz}, std::tuple{"PRF_ROAD", storedVt, startVt}})
    {
        double backStart = 0.0;
        const std::vector<ElementT> back = elementsOf(job, backStart);
        EXPECT_NEAR(backStart, start, 1e-3) << job;
        ASSERT_EQ(back.size(), want.size()) << job;
        for (std::size_t i = 0; i < want.size(); ++i)
        {
            const std::string where = std::string(job) + " element " + std::to_string(i);
            EXPECT_EQ(back[i].type, want[i].type) << where;
            EXPECT_NEAR(back[i].length, want[i].length, 1e-3) << where;
            expectValue(where + " first", back[i].r1, want[i].r1);
            expectValue(where + " second", back[i].r2, want[i].r2);
        }
    }
}

// The instrument's own device services and pools on a fresh root with the
// laid-out resources, the client on the simulator's cable port.
// The stick files of the import runs, written by this system's own writers
// the way the data manager's export dialog drives them: a fixed-point job
// of 2,000 points (ids of digits, letters, Latin-1 letters, signs, the at
// sign and XML's special characters up to 16 characters, codes, large and
// negative coordinates,
// points without height and points of a height alone) exported as GSI16
// through FixC (SURVEY.GSI) and as LandXML through XMLExportUSBC (PTS.XML),
// each into the export memory's scratch file and copied to the stick. With
// ORLA_OWN_STICK_FILES set, the two files and the job's points (seeded.points:
// "id<TAB>E<TAB>N<TAB>H<TAB>code", empty for a value the point lacks) go
// there for the headless import runs, which compare what they import.
TEST_F(FixPointsRunFiles, StickFilesOfTheOwnWritersForTheImportRuns)
{
    constexpr int COUNT = 2000;
    const char* const SEEDED = "SURVEY";
    makeFixedPointJob(SEEDED);
    struct SeededT
    {
        std::string id;
        double e;
        double n;
        double h;
        std::string code;
    };
    std::vector<SeededT> seeded;
    const char* const codes[] = {"", "FENCE", "KERB&GUTTER", "TREE \"OAK\"", "BOUNDARYSTONE<1>", "B\xF6schung"};
    for (int i = 0; i < COUNT; ++i)
    {
        SeededT p;
        switch (i % 8)
        {
        // Latin-1 letters, and the at sign the LandXML export's point names
        // give repeated ids.
        case 6: p.id = "M\xDCHLE-" + std::to_string(i) + "\xE4"; break;
        case 7: p.id = (i % 16 == 7 ? "N@" : "GRENZ@A") + std::to_string(i); break;
        case 0: p.id = std::to_string(100000 + i); break;
        case 1: p.id = "P" + std::to_string(i); break;
        case 2: p.id = "ST-" + std::to_string(i) + "A"; break;
        case 3: p.id = "BOUNDARYMARK" + std::to_string(1000 + i).substr(0, 4); break;
        case 4: p.id = "A&B<" + std::to_string(i) + ">"; break;
        default: p.id = "k" + std::to_string(i) + ".x"; break;
        }
        p.code = codes[i % 6 == 0 ? 0 : (i * 7) % 6];
        // Digits below the formats' last ones, so the rounding shows.
        p.e = 650000.0 + i * 12.34567;
        p.n = 5400000.0 + i * 7.65432;
        p.h = i * 0.13717 - 50.0;
        if (i % 5 == 1)
            p.e = -1234.56789 - i * 3.21;
        if (i % 7 == 2)
            p.n = -98765.43211 - i;
        if (i % 11 == 3)
            p.e = 9876543.21098 + i;
        if (i % 9 == 4)
            p.h = INVALID_DOUBLE;
        else if (i % 13 == 6)
            p.e = p.n = INVALID_DOUBLE;
        FSFixedPointC point;
        point.setJobName(SEEDED);
        point.setPointId(p.id.c_str());
        point.setEasting(p.e);
        point.setNorthing(p.n);
        point.setHeight(p.h);
        point.setCode(p.code.c_str());
        ASSERT_TRUE(point.store()) << p.id;
        seeded.push_back(p);
    }

    // GSI16 (the format list's GSI entry with status 137 set), as the export
    // dialog: prepareExport, startJob, steps to the end.
    select(0, 1);
    EXPECT_EQ(exportFixTo(SEEDED, u"\\Hard Disk\\SURVEY.GSI"), FixC::STEP_DONE);
    select(0, 0);
    const short xml = exportThroughScratch(u"\\Hard Disk\\PTS.XML", [SEEDED] {
        const std::u16string scratch = GsiCodecC::scratchFilePath();
        const std::string name(SEEDED);
        XMLExportUSBC writer(scratch.c_str(), std::u16string(name.begin(), name.end()).c_str(), true);
        short result = 0;
        for (int i = 0; i < 100000 && result == 0; ++i)
            result = writer.outputStep();
        return result;
    });
    EXPECT_EQ(xml, XMLExportC::STEP_DONE);

    const std::string gsi = fileBytes("Hard Disk/SURVEY.GSI");
    const std::string landXml = fileBytes("Hard Disk/PTS.XML");
    // Every point a CR LF line of its own.
    EXPECT_EQ(linesOf(gsi).size(), static_cast<std::size_t>(COUNT));
    int crlf = 0;
    for (std::size_t at = gsi.find("\r\n"); at != std::string::npos; at = gsi.find("\r\n", at + 2))
        ++crlf;
    EXPECT_EQ(crlf, COUNT);
    EXPECT_EQ(static_cast<int>(std::count(gsi.begin(), gsi.end(), '\n')), COUNT);
    int cgPoints = 0;
    for (std::size_t at = landXml.find("<CgPoint "); at != std::string::npos; at = landXml.find("<CgPoint ", at + 1))
        ++cgPoints;
    EXPECT_EQ(cgPoints, COUNT);

    const char* out = std::getenv("ORLA_OWN_STICK_FILES");
    if (out == nullptr || *out == '\0')
        return;
    const fs::path folder(out);
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(m_root.host("Hard Disk/SURVEY.GSI"), folder / "SURVEY.GSI");
    fs::copy_file(m_root.host("Hard Disk/PTS.XML"), folder / "PTS.XML");
    std::ofstream points(folder / "seeded.points", std::ios::binary);
    auto number = [](double v) {
        char text[64] = {};
        if (v < INVALID_DOUBLE)
            std::snprintf(text, sizeof text, "%.17g", v);
        return std::string(text);
    };
    for (const SeededT& p : seeded)
        points << p.id << '\t' << number(p.e) << '\t' << number(p.n) << '\t' << number(p.h) << '\t' << p.code << '\n';
}

TEST(FixPointsSerialRun, GsiLinesFromTheCablePortAreImported)
{
    TempRootC root;
    ASSERT_TRUE(root.valid());
    fs::copy(ORLA_RESOURCE_DIR, root.root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    InstrumentSimC sim;
    ASSERT_EQ(sim.start(), plat::Rc::Ok);
    const InstrumentSimC::PortT* cable = sim.port(u"COM4:");
    ASSERT_NE(cable, nullptr);
    CDunvInterface* dunv = CDunvInterface::GetInstance();
    ASSERT_TRUE(dunv->Init());
    ASSERT_TRUE(dunv->Start());
    fs::create_directories(root.host("Internal Memory/DB"));
    makeFixedPointJob("CABLEFIX");
    ASSERT_EQ(devSetStatus(FormatListC::STATUS_SELECTED, 0), 0);

    const int count = 25;
    const std::string command = "/usr/bin/python3 -B " ORLA_SOURCE_DIR
                                "/tests/app/exchange/python/fixpoint_serial_client.py '" +
                                cable->clientPath + "' " + std::to_string(count) + " 2>&1";
    FILE* client = ::popen(command.c_str(), "r");
    ASSERT_NE(client, nullptr);
    // Lines up to the end-of-file character, each imported as it arrives
    // (mode 0) and answered with its result, in one transaction as the
    // import dialog holds it.
    int stored = 0;
    int received = 0;
    {
        ImportTransactionC transaction;
        FixC importer("CABLEFIX", false, true);
        importer.prepareImport();
        for (;;)
        {
            char line[1100] = {};
            if (!eventually([&] { return dunv->receiveRS232Message(line, sizeof line) == 0; },
                            std::chrono::seconds(20)))
            {
                ADD_FAILURE() << "no line after " << received;
                break;
            }
            if (line[0] == '\x1A')
                break;
            ++received;
            std::int32_t mode = IMPORT_NO_CHECK;
            const short result = importer.scanImportLine(line) ? importer.storeImportedPoint(mode, nullptr) : -1;
            if (result == IMPORT_STORED)
                ++stored;
            else
                ADD_FAILURE() << "line " << received << " gave no point: " << line;
            // The peer sends its next line once this one is answered.
            ASSERT_EQ(devSendRS232Message(std::to_string(result).c_str()), 0);
        }
        EXPECT_TRUE(transaction.commit());
    }
    EXPECT_EQ(devSendRS232Message(("stored " + std::to_string(stored)).c_str()), 0);
    std::string output;
    char buf[256];
    while (std::fgets(buf, sizeof buf, client) != nullptr)
        output += buf;
    EXPECT_EQ(::pclose(client), 0) << output;
    EXPECT_EQ(received, count) << output;

    // The client's points: SER<i>, E 100 + 1.111 i, N 200 - 2.222 i, H 10 +
    // 0.005 i (metres, unit digit 0).
    const std::vector<PointT> got = pointsOf("CABLEFIX");
    std::vector<PointT> want;
    for (int i = 1; i <= count; ++i)
    {
        PointT p;
        p.id = "SER" + std::to_string(i);
        p.e = mm(100.0 + 1.111 * i);
        p.n = mm(200.0 - 2.222 * i);
        p.h = mm(10.0 + 0.005 * i);
        want.push_back(p);
    }
    expectSamePoints("serial", got, want, true);

    FSStorageC::destroyInstance();
    EXPECT_TRUE(dunv->Stop());
    EXPECT_TRUE(dunv->Cleanup());
    CDunvInterface::DestroyInstance();
    sim.stop();
}
} // namespace fixpointsrun
