// The real instrument, headless, on a fresh root with two format files
// ("05-Road.FRT", the selected output format, and "Mine.FRT"): main menu ->
// data management (7880) -> code lists (7600, empty: "Info 1" to "Info 8")
// -> new (7630) -> T9 with a description and two attribute values -> store
// (7050) -> T10 offered -> code number 7 ("07") -> store -> back -> the
// filter "T*" -> T10 edited (a new description, stored in place) -> T9
// deleted (7075, 7055) -> formats (14770) -> the shown (selected) format
// deleted (7760, 7055), the other one left -> delete all -> the menu -> the
// empty manager. Then the survey records a point and the function-key
// menu's delete last asks (3100), deletes and confirms (3110); a second call
// finds nothing (3150). sqlite3 reads "CodeListBlock": the name record
// "Tessmark", T10 with its description, code number 7 and attribute values,
// no T9; the pool files hold status 136 at 0; the formats folder holds no
// user format; the survey's point is gone. Letters are typed as the
// keypad types them: the entry-mode icon tapped to letters, a key pressed
// until its letter comes, and the key's sequence left to end (800 ms).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "StarterRunFixture.h"
#include "SurveyRunScene.h"

namespace
{
constexpr int CLRUN_MAIN = starterframes::MAIN_MENU;
constexpr int CLRUN_MENU = 7880;
constexpr int CLRUN_VIEWER = 7600;
constexpr int CLRUN_EDITOR = 7630;
constexpr int CLRUN_FORMATS = 14770;
constexpr int CLRUN_SAVED = 7050;
constexpr int CLRUN_DELETE = 7075;
constexpr int CLRUN_DELETED = 7055;
constexpr int CLRUN_DELETE_FORMAT = 7760;
constexpr int CLRUN_SURVEY = 2600;
constexpr int CLRUN_FNC = 4000;

class CodeListRun : public starterframes::StarterRunC
{
protected:
    // "TYPE TOKENS..." of every row of the job file, decoded by the
    // independent record reader.
    std::vector<std::vector<std::string>> rowsOf(const std::string& db)
    {
        const std::filesystem::path reader = work / "rows.py";
        std::ofstream(reader) << "import sqlite3, sys\n"
                                 "sys.path.insert(0, '" ORLA_SOURCE_DIR "/tests/app/storage/python')\n"
                                 "from read_records import decode\n"
                                 "for (blob,) in sqlite3.connect(sys.argv[1]).execute("
                                 "'SELECT fs_object FROM fs_main ORDER BY fs_recid'):\n"
                                 "    t, tokens = decode(blob)\n"
                                 "    print(t, '|'.join(tokens))\n";
        std::vector<std::vector<std::string>> rows;
        std::istringstream lines(
            starterframes::commandOutput("/usr/bin/python3 '" + reader.string() + "' '" + db + "'"));
        for (std::string line; std::getline(lines, line);)
        {
            std::vector<std::string> row;
            const std::size_t space = line.find(' ');
            row.push_back(line.substr(0, space));
            std::istringstream tokens(space == std::string::npos ? "" : line.substr(space + 1));
            for (std::string token; std::getline(tokens, token, '|');)
                row.push_back(token);
            rows.push_back(row);
        }
        return rows;
    }
    void format(const std::string& name) const
    {
        const std::filesystem::path folder = std::filesystem::path(root.root()) / "Internal Memory" / "Formats";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / name) << "@format\n";
    }
    std::vector<std::string> formatFiles() const
    {
        std::vector<std::string> names;
        const std::filesystem::path folder = std::filesystem::path(root.root()) / "Internal Memory" / "Formats";
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".FRT" || entry.path().extension() == ".frt")
                names.push_back(entry.path().filename().string());
        return names;
    }
    // Script lines typing a text into the focused field: the editor started
    // and cleared, digits in numeric entry, letters and "*" in alphanumeric
    // entry by multi-tap (the entry-mode icon switches; each tap handled
    // before the next key).
    static std::string typeText(const std::string& text, int dialog)
    {
        static const char* const rows[] = {"0/$%", "1STU", "2VWX", "3YZ ", "4JKL", "5MNO",
                                           "6PQR", "7ABC", "8DEF", "9GHI", "._@&", "-*?!+"};
        static const char* const keys[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "point", "minus"};
        const std::string wait = "waitdialog " + std::to_string(dialog) + "\n";
        const std::string tap = "tap 248 16\n" + wait;
        std::string out = "key 1\nkey f3\n" + wait;
        bool alpha = false;
        for (char c : text)
        {
            if (c >= '0' && c <= '9')
            {
                if (alpha)
                    out += tap;
                alpha = false;
                out += std::string("key ") + c + "\n";
                continue;
            }
            if (!alpha)
                out += tap;
            alpha = true;
            for (std::size_t row = 0; row < std::size(rows); ++row)
                if (const char* at = std::strchr(rows[row] + 1, c))
                {
                    for (long press = 0; press <= at - rows[row] - 1; ++press)
                        out += std::string("key ") + keys[row] + "\n";
                    break;
                }
            // The letter is taken when its sequence ends.
            out += wait + "wait 900\n";
        }
        if (alpha)
            out += tap;
        return out + wait;
    }
    // Script lines: a box that closes by itself, then the dialog below.
    static std::string timedBox(const std::string& keyName, int box, int below)
    {
        return "key " + keyName + "\nwaitdialog " + std::to_string(box) + "\nwaitdialog " + std::to_string(below) +
               "\n";
    }
};

TEST_F(CodeListRun, CodesAreStoredEditedAndDeletedFormatsDeletedAndTheLastRecordDeleted)
{
    writeScene(surveyrun::SCENE);
    format("05-Road.FRT");
    format("Mine.FRT");

    std::string script = std::string(starterframes::PASS_LEVEL);
    // "05-Road" is the selected output format.
    script += "status 136 5\n";
    script += key("right", CLRUN_MAIN) + key("enter", CLRUN_MENU);
    script += key("4", CLRUN_VIEWER) + shot("7600-empty.png");
    // A new code: T9, a description, two attribute values on the next page.
    script += key("f1", CLRUN_EDITOR) + typeText("T9", CLRUN_EDITOR) + key("enter", CLRUN_EDITOR);
    script += type("55", CLRUN_EDITOR) + key("enter", CLRUN_EDITOR) + shot("7630-page1.png");
    script += key("f3", CLRUN_EDITOR) + type("11", CLRUN_EDITOR) + key("enter", CLRUN_EDITOR);
    script += type("22", CLRUN_EDITOR) + key("enter", CLRUN_EDITOR) + shot("7630-page2.png");
    script += key("f3", CLRUN_EDITOR) + shot("7630-page3.png");
    script += timedBox("f1", CLRUN_SAVED, CLRUN_EDITOR) + shot("7630-offered.png");
    // T10 offered: code number 7 on the third line, then stored.
    script += key("down", CLRUN_EDITOR) + key("down", CLRUN_EDITOR) + type("7", CLRUN_EDITOR) +
              key("enter", CLRUN_EDITOR) + shot("7630-number.png");
    script += timedBox("f1", CLRUN_SAVED, CLRUN_EDITOR) + shot("7630-next.png");
    // Back to the list, which shows the first code.
    script += key("f2", CLRUN_VIEWER) + shot("7600-code.png");
    // The filter "T*" (its enter moves on to the code line, where the right
    // arrow steps to T10), and T10 edited: a new description stored in place.
    script += typeText("T*", CLRUN_VIEWER) + key("enter", CLRUN_VIEWER) + shot("7600-filter.png");
    script += key("right", CLRUN_VIEWER) + shot("7600-t10.png");
    script += key("f2", CLRUN_EDITOR) + key("down", CLRUN_EDITOR) + type("66", CLRUN_EDITOR) +
              key("enter", CLRUN_EDITOR) + shot("7630-edit.png");
    script += timedBox("f1", CLRUN_SAVED, CLRUN_VIEWER) + shot("7600-edited.png");
    // The list again from "*": T9 first, deleted.
    script += key("f3", CLRUN_DELETE) + shot("7075.png") + timedBox("f1", CLRUN_DELETED, CLRUN_VIEWER) +
              shot("7600-after-delete.png");
    // The formats: the selected one (shown first) deleted, then all.
    script += key("esc", CLRUN_MENU) + key("5", CLRUN_FORMATS) + shot("14770.png");
    script += key("right", CLRUN_FORMATS) + shot("14770-right.png") + key("left", CLRUN_FORMATS);
    script += key("f1", CLRUN_DELETE_FORMAT) + shot("7760.png") + timedBox("f1", CLRUN_DELETED, CLRUN_FORMATS) +
              shot("14770-one.png");
    script += key("f2", CLRUN_DELETE_FORMAT) + shot("7760-all.png") + timedBox("f1", CLRUN_DELETED, CLRUN_MENU);
    script += key("5", CLRUN_FORMATS) + shot("14770-empty.png") + key("esc", CLRUN_MENU) + key("esc", CLRUN_MAIN);
    // The survey records a point; delete last, twice.
    script += key("left", CLRUN_MAIN) + key("enter", PROGRAMS_MENU) + key("enter", SETUP_PANEL) +
              key("f4", CLRUN_SURVEY) + key("f1", CLRUN_SURVEY);
    script += key("f6", CLRUN_FNC) + shot("fnc.png");
    // Delete last is the menu's third button.
    script += key("3", 3100) + shot("3100.png");
    script += "key f1\nwaitdialog 3110\n" + shot("3110.png") + "waitdialog " + std::to_string(CLRUN_SURVEY) + "\n";
    script += key("f6", CLRUN_FNC) + key("3", 3150) + shot("3150.png") + "waitdialog " +
              std::to_string(CLRUN_SURVEY) + "\n";
    script += key("esc", SETUP_PANEL) + key("esc", PROGRAMS_MENU) + "quit\n";
    const std::string out = run(script);

    expectGolden("7600-empty.png", "w109_codes_7600_empty");
    expectGolden("7600-code.png", "w109_codes_7600");
    expectGolden("7630-page1.png", "w109_codes_7630_page1");
    expectGolden("7630-page2.png", "w109_codes_7630_page2");
    expectGolden("7630-page3.png", "w109_codes_7630_page3");
    expectGolden("14770.png", "w109_formats_14770");
    expectGolden("14770-empty.png", "w109_formats_14770_empty");
    expectGolden("7760.png", "w109_formats_box_7760");
    EXPECT_FALSE(same("14770.png", "14770-one.png"));
    EXPECT_FALSE(same("14770.png", "14770-right.png"));
    EXPECT_FALSE(same("7600-filter.png", "7600-t10.png"));

    expectSoundJob();
    // The code list: its name record, then 10 alone with what was entered.
    const std::string codeList = jobFileWith(20);
    ASSERT_FALSE(codeList.empty()) << out;
    std::vector<std::vector<std::string>> names;
    std::vector<std::vector<std::string>> codes;
    for (const auto& row : rowsOf(codeList))
        (row[0] == "19" ? names : codes).push_back(row);
    ASSERT_EQ(names.size(), 1u) << out;
    EXPECT_EQ(names[0][1], "t:Tessmark");
    ASSERT_EQ(codes.size(), 1u) << out;
    const std::vector<std::string>& code = codes[0];
    ASSERT_GE(code.size(), 13u);
    EXPECT_EQ(code[0], "20");
    EXPECT_EQ(code[1], "i:7");
    EXPECT_EQ(code[3], "t:T10");
    EXPECT_EQ(code[4], "t:66");
    EXPECT_EQ(code[6], "t:11");
    EXPECT_EQ(code[10], "t:22");
    // Status 136 back to the first built-in format; no user format left.
    const std::vector<int> selected = statusInUserFiles(136);
    EXPECT_NE(std::find(selected.begin(), selected.end(), 0), selected.end());
    EXPECT_TRUE(formatFiles().empty());
    // The survey's point deleted with the question's yes (the set-up's own
    // measurement, sub-id 5, stays).
    const std::string survey = jobFileWith(10);
    ASSERT_FALSE(survey.empty()) << out;
    int points = 0;
    for (const auto& row : rowsOf(survey))
        points += row[0] == "10" && row.size() > 3 && row[3] == "i:0" ? 1 : 0;
    EXPECT_EQ(points, 0) << out;
}
} // namespace
