// The real instrument, headless, with a stick holding "Jobs\plan.dxf", a
// drawing written by python3-ezdxf (14 layers L01..L14 with a point each, a
// block with the attribute definitions PTID and NOTE, its insert on L02
// with PTID = INS1): main menu -> Data transfer (14500) -> Import (14510)
// -> the file manager (14050) -> plan.dxf -> the target-name dialog
// (14520) -> Import -> the DXF options (14760, tag PTID) -> the layer
// choice (14780): L02 and L05 only -> the import status dialog (14740) ->
// done (14935). The job holds only the points of those layers: the
// insert's id from its tag, the others numbered from the prefix.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "StarterRunFixture.h"

// Named: the integration sources share unity batches.
namespace dxfimportrun
{
namespace fs = std::filesystem;

constexpr int MAIN = starterframes::MAIN_MENU;
constexpr int MENU = 14500;
constexpr int IMPORT = 14510;
constexpr int PICKER = 14050;
constexpr int TARGET = 14520;
constexpr int OPTIONS = 14760;
constexpr int LAYERS = 14780;
constexpr int DONE = 14935;
constexpr int FIXED_POINT_ITEM = 18;

class DxfImportRun : public starterframes::StarterRunC
{
};

TEST_F(DxfImportRun, OnlyTheChosenLayersPointsAreStored)
{
    fs::create_directories(root.host("Hard Disk/Jobs"));
    const std::string drawing = root.host("Hard Disk/Jobs/plan.dxf");
    const std::string write = starterframes::commandOutput("/usr/bin/python3 -B " ORLA_SOURCE_DIR
                                                           "/tests/integration/python/ascii_dxf_files.py drawing '" +
                                                           drawing + "' 2>&1; echo exit $?");
    ASSERT_NE(write.find("exit 0"), std::string::npos) << write;

    std::string s = std::string(starterframes::PASS_LEVEL);
    s += key("right", MAIN) + key("down", MAIN) + key("enter", MENU);
    s += key("f4", IMPORT) + key("f4", PICKER) + key("down", PICKER);
    s += key("f4", PICKER) + key("f3", TARGET);
    s += key("f4", OPTIONS) + shot("14760.png");
    s += key("f4", LAYERS) + shot("14780-1.png");
    // The rows: "0", "Defpoints", L01..L14; every one but L02 and L05 off.
    const char* rows[] = {"0",   "Defpoints", "L01", "L02", "L03", "L04", "L05", "L06",
                          "L07", "L08",       "L09", "L10", "L11", "L12", "L13", "L14"};
    bool first = true;
    for (const char* row : rows)
    {
        if (!first)
            s += key("down", LAYERS);
        first = false;
        if (std::string(row) != "L02" && std::string(row) != "L05")
            s += key("right", LAYERS);
    }
    s += shot("14780-3.png");
    s += key("f4", DONE) + shot("14935.png") + key("f1", PICKER);
    s += "quit\n";
    const std::string out = run(s);

    expectGolden("14780-1.png", "w107_import_14780_page1");
    expectGolden("14780-3.png", "w107_import_14780_page3");
    expectSoundJob();
    const std::string db = jobFileWith(FIXED_POINT_ITEM);
    ASSERT_FALSE(db.empty()) << out;
    const std::string points = starterframes::commandOutput(
        "/usr/bin/python3 -B " ORLA_SOURCE_DIR "/tests/integration/python/job_points.py '" + db + "' 2>&1");
    EXPECT_EQ(points, "DXF1 102.000 202.000\nDXF2 105.000 205.000\nINS1 500.000 600.000\n");
}
} // namespace dxfimportrun
