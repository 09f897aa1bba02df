// The layouts and texts of every message box in both languages: each box
// shows its title, lines, value fields and softkeys from the built language
// file, the texts fit the 320-pixel screen and the softkey cells, and one box
// of each layout kind matches its golden frame in colour and monochrome,
// English and German.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "GraphicsTestSupport.h"
#include "MsgBoxCatalog.h"
#include "MsgBoxFixture.h"
#include "app/adgets/StringAdgC.h"
#include "app/data/manager/UserFormatCheck.h"
#include "app/data/files/FileManagerMainDlgC.h"
#include "app/data/transfer/DAMImpCListStsDlgC.h"
#include "app/data/transfer/DAMImpDxfStsDlgC.h"
#include "app/exchange/dxf/DxfImportC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/Ansi16x9FntC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/PageWdgC.h"
#include "app/graphics/QuillColorTessmarkDcC.h"
#include "app/graphics/QuillMonoDcC.h"
#include "app/graphics/SoftkeysWdgC.h"
#include "app/menus/MenuMsgBoxTable.h"
#include "app/menus/FncMsgBoxTable.h"
#include "app/menus/InvServiceDateDlgC.h"
#include "app/services/ConfirmHz0DlgC.h"
#include "app/services/DamMsgBoxTable.h"
#include "app/services/ErrorMsgBoxTable.h"
#include "app/services/InfoFixDlgC.h"
#include "app/services/SystemMsgBoxTable.h"
#include "app/services/TextServices.h"
#include "app/services/TmcErrorGeneralDlgC.h"
#include "app/settings/EsuPrsCDlgC.h"

namespace
{
using namespace msgbox;

class MsgBoxLayoutTest : public MsgBoxFixture
{
protected:
    void TearDown() override
    {
        DisplayContextIC::install(&m_dc);
        m_view.reset();
        MsgBoxFixture::TearDown();
    }
    // The built language file and a display of the kind, with its fonts.
    void openView(const std::string& language, bool colour)
    {
        DisplayContextIC::install(&m_dc);
        m_view.reset();
        m_image = gfx::readHostFile(std::string(ORLA_RESOURCE_DIR) + "/Internal Memory/System/Korvex_" + language + ".lay");
        ASSERT_FALSE(m_image.empty()) << language;
        loadUiResources(m_image.data(), static_cast<std::uint32_t>(m_image.size()));
        s_colour = colour;
        setColourDisplayQuery(colourQuery);
        if (colour)
            m_view = std::make_unique<QuillColorTessmarkDcC>();
        else
            m_view = std::make_unique<QuillMonoDcC>();
        ASSERT_EQ(m_view->open(), 0);
        m_view->addFont(Ansi16x9FntC::getInstance());
        DisplayContextIC::install(m_view.get());
    }
    DialogWdgC* draw(TableMsgBoxC& box)
    {
        if (!box.show())
            return nullptr;
        auto* tree = dynamic_cast<DialogWdgC*>(box.getWidget());
        if (tree != nullptr)
        {
            CommandC* pass = nullptr;
            tree->passEvent(m_view.get(), pass);
            delete pass;
        }
        return tree;
    }

    std::vector<std::uint8_t> m_image;
    std::unique_ptr<QuillDcC> m_view;
};

const MsgBoxTableT* boxTableOf(int boxId)
{
    static const MsgBoxTableT tables[] = {errorMsgBoxTable(), systemMsgBoxTable(), menuMsgBoxTable(), fncMsgBoxTable(), damMsgBoxTable()};
    for (const MsgBoxTableT& table : tables)
        if (table.find(static_cast<std::int16_t>(boxId)) != nullptr)
            return &table;
    return nullptr;
}

TEST_F(MsgBoxLayoutTest, EveryBoxShowsItsFieldsAndSoftkeysInBothLanguages)
{
    std::size_t tabled = 0;
    for (const MsgBoxTableT& table : {errorMsgBoxTable(), systemMsgBoxTable(), menuMsgBoxTable(), fncMsgBoxTable(), damMsgBoxTable()})
        tabled += table.count;
    ASSERT_EQ(msgBoxCatalog().size(), tabled);
    for (const char* language : {"English", "Deutsch"})
    {
        openView(language, true);
        for (const CatalogEntryT& entry : msgBoxCatalog())
        {
            SCOPED_TRACE(std::string(language) + " box " + std::to_string(entry.boxId));
            const MsgBoxTableT* table = boxTableOf(entry.boxId);
            ASSERT_NE(table, nullptr);
            std::unique_ptr<TableMsgBoxC> box = entry.make();
            EXPECT_EQ(&box->getRow(), table->find(static_cast<std::int16_t>(entry.boxId)));
            DialogWdgC* tree = draw(*box);
            ASSERT_NE(tree, nullptr);
            // Hidden again whatever fails below.
            std::unique_ptr<TableMsgBoxC, void (*)(TableMsgBoxC*)> shownBox(box.get(), [](TableMsgBoxC* b) { b->hide(); });
            for (int i = 0; i < MsgBoxRowT::FIELDS; ++i)
            {
                if (box->getRow().fields[i] == MsgBoxRowT::NONE)
                    continue;
                ASSERT_NE(box->getField(i), nullptr) << i;
                EXPECT_NE(box->getField(i)->getWidget(), nullptr) << "field " << box->getRow().fields[i];
            }
            std::multiset<int> expected;
            std::multiset<int> shown;
            // The second softkey of box 6745 waits for showSecondSoftkey.
            for (std::int16_t id : box->getRow().softkeys)
                if (id != MsgBoxRowT::NONE && id != 6754)
                    expected.insert(id);
            if (box->getRow().softkeys[0] != MsgBoxRowT::NONE)
            {
                const SoftkeysWdgC* bar = tree->getCurrentPage()->findSoftkeysWdg();
                EXPECT_NE(bar, nullptr);
                for (std::int32_t key = KEY_SOFT1; bar != nullptr && key <= KEY_SOFT4; ++key)
                    if (const std::int16_t id = bar->getSoftkeyIdAt(key); id > 2)
                        shown.insert(id);
            }
            EXPECT_EQ(shown, expected);
        }
    }
}

TEST_F(MsgBoxLayoutTest, TextsAreInBothLanguagesAndFitTheScreen)
{
    // Titles and lines start 11 pixels in; a softkey cell is 80 wide.
    std::set<int> labels;
    for (const MsgBoxTableT& table : {errorMsgBoxTable(), systemMsgBoxTable(), menuMsgBoxTable(), fncMsgBoxTable(), damMsgBoxTable()})
        for (std::size_t i = 0; i < table.count; ++i)
            for (std::int16_t id : table.rows[i].softkeys)
                if (id != MsgBoxRowT::NONE)
                    labels.insert(id == 6155 ? 23991 : id);
    std::set<int> lines;
    for (int id = 23000; id < 24500; ++id)
        lines.insert(id);
    // The data manager's box titles and lines, its failure kinds and units.
    for (int id = 27000; id < 27067; ++id)
        lines.insert(id);
    for (int id : {229, 7951, 14930, 14931, 14932, 14933, 27121, 27122, 27123})
        lines.insert(id);
    for (int id : {219, 220, 221, 222, 223, 6150, 6151, 6152, 6153, 6154, 6155, 6156, 6157, 6158, 6480, 6827, 6828,
                   6829})
        lines.insert(id);
    std::set<int> present[2];
    int language = 0;
    for (const char* name : {"English", "Deutsch"})
    {
        openView(name, true);
        for (int id : lines)
        {
            FixStringT text;
            if (!text.loadTextChecked(static_cast<TEXT_ID>(id)) || text.isEmpty())
                continue;
            present[language].insert(id);
            EXPECT_LE(getTextWidth(text), 300) << name << " text " << id << ": " << narrow(text);
        }
        for (int id : labels)
        {
            FixStringT text;
            ASSERT_TRUE(text.loadTextChecked(static_cast<TEXT_ID>(id))) << name << " label " << id;
            EXPECT_FALSE(text.isEmpty()) << name << " label " << id;
            EXPECT_LE(getTextWidth(text), 72) << name << " label " << id << ": " << narrow(text);
        }
        ++language;
    }
    EXPECT_GT(present[0].size(), 300u);
    EXPECT_EQ(present[0], present[1]);
}

TEST_F(MsgBoxLayoutTest, OneBoxOfEachKindMatchesItsGoldenFrames)
{
    const FixStringT title = catalogText("Export");
    const FixStringT line1 = catalogText("12 records written");
    const FixStringT line2 = catalogText("to job_42.gsi");
    const FixStringT none;
    struct KindT
    {
        const char* name;
        std::function<std::unique_ptr<TableMsgBoxC>()> make;
    };
    const KindT kinds[] = {
        {"value_field", [] { return std::unique_ptr<TableMsgBoxC>(new TmcErrorGeneralDlgC(1292)); }},
        {"two_softkeys", [] { return std::unique_ptr<TableMsgBoxC>(new ConfirmHz0DlgC()); }},
        {"timer_only", [] { return std::unique_ptr<TableMsgBoxC>(new InfoFixDlgC()); }},
        {"three_value_lines", [] { return std::unique_ptr<TableMsgBoxC>(new FWWrongDlgC(catalogFlags())); }},
        {"individual",
         [&] { return std::unique_ptr<TableMsgBoxC>(new IndividualMsgBoxC(title, line1, line2, none, none, none)); }},
        {"individual_info",
         [&] { return std::unique_ptr<TableMsgBoxC>(new IndividualInfoMsgBoxC(title, line1, line2, none, none, none)); }},
        // The EDM target toggle's two boxes.
        {"toggle_prism", [] { return std::unique_ptr<TableMsgBoxC>(new QteSetIRDlgC()); }},
        {"toggle_reflectorless", [] { return std::unique_ptr<TableMsgBoxC>(new QteSetRLDlgC()); }},
    };
    struct ViewKindT
    {
        const char* language;
        const char* suffix;
        bool colour;
    };
    for (const ViewKindT& view : {ViewKindT{"English", "colour_en", true}, ViewKindT{"English", "mono_en", false},
                                  ViewKindT{"Deutsch", "colour_de", true}, ViewKindT{"Deutsch", "mono_de", false}})
    {
        openView(view.language, view.colour);
        for (const KindT& kind : kinds)
        {
            std::unique_ptr<TableMsgBoxC> box = kind.make();
            ASSERT_NE(draw(*box), nullptr) << kind.name;
            const std::string name = std::string("w40_") + kind.name + "_" + view.suffix;
            const std::string diff =
                gfx::compareGolden(name, gfx::frameCodes(*m_view, !view.colour, false), 320, 240);
            EXPECT_TRUE(diff.empty()) << diff;
            box->hide();
            m_view->clear();
        }
    }
}

// Box 1660 (a service date before today is refused): the headless run of
// the system information stores the proposed date, so the refusal is drawn
// here, in both languages.
TEST_F(MsgBoxLayoutTest, TheEarlierServiceDateBoxMatchesItsGoldenFrames)
{
    for (const char* language : {"English", "Deutsch"})
    {
        openView(language, true);
        InvServiceDateDlgC box;
        ASSERT_NE(draw(box), nullptr) << language;
        const std::string diff = gfx::compareGolden(std::string("w98_sysinfo_box_1660_") + language,
                                                    gfx::frameCodes(*m_view, false, false), 320, 240);
        EXPECT_TRUE(diff.empty()) << diff;
        box.hide();
        m_view->clear();
    }
}

// Box 1910 (a fixed prism type's constant cannot be entered): the EDM
// settings grey the constant field of every fixed type, so no key or tap of
// the running instrument reaches it; drawn here alone.
TEST_F(MsgBoxLayoutTest, TheFixedPrismConstantBoxMatchesItsGoldenFrame)
{
    openView("English", true);
    EsuPrsCDlgC box;
    ASSERT_NE(draw(box), nullptr);
    const std::string diff = gfx::compareGolden("w75_edm_box_1910", gfx::frameCodes(*m_view, false, false), 320, 240);
    EXPECT_TRUE(diff.empty()) << diff;
    box.hide();
}
// The boxes of a user format refused for an export (a file that cannot be
// read, one without a point line), naming the file, in both languages.
TEST_F(MsgBoxLayoutTest, TheRefusedFormatBoxesMatchTheirGoldenFrames)
{
    for (const char* language : {"English", "Deutsch"})
    {
        openView(language, true);
        for (const auto& [fault, name] : {std::pair{userformatcheck::FAULT_UNREADABLE, "unreadable"},
                                          std::pair{userformatcheck::FAULT_NO_POINT_LINE, "no_point_line"}})
        {
            userformatcheck::FormatRefusedBoxC box(u"05-Noise.FRT", fault);
            ASSERT_NE(draw(box), nullptr) << language << " " << name;
            const std::string diff = gfx::compareGolden(std::string("w144_format_") + name + "_" + language,
                                                        gfx::frameCodes(*m_view, false, false), 320, 240);
            EXPECT_TRUE(diff.empty()) << diff;
            box.hide();
            m_view->clear();
        }
    }
}
// The box of a code-list file that cannot be read, naming it.
TEST_F(MsgBoxLayoutTest, TheUnreadableCodeListBoxMatchesItsGoldenFrames)
{
    for (const char* language : {"English", "Deutsch"})
    {
        openView(language, true);
        DAMImpCListStsDlgC::UnreadableBoxC box(u"\\Hard Disk\\Codes\\CODES.CLS");
        ASSERT_NE(draw(box), nullptr) << language;
        const std::string diff = gfx::compareGolden(std::string("w144_codelist_unreadable_") + language,
                                                    gfx::frameCodes(*m_view, false, false), 320, 240);
        EXPECT_TRUE(diff.empty()) << diff;
        box.hide();
        m_view->clear();
    }
}
// The boxes of a file that imports nothing, naming it, the cause (their
// longest lines) and the line; and of a file the picker refuses as empty.
TEST_F(MsgBoxLayoutTest, TheFileFaultBoxesMatchTheirGoldenFrames)
{
    for (const char* language : {"English", "Deutsch"})
    {
        openView(language, true);
        {
            DAMImpBaseStsDlgC::FileFaultBoxC box(DAMImpBaseStsDlgC::TEXT_FILE_NOT_IMPORTED,
                                                 u"\\Hard Disk\\Jobs\\points.csv", 23801, 23802, 1204);
            ASSERT_NE(draw(box), nullptr) << language;
            const std::string diff = gfx::compareGolden(std::string("w144_import_no_point_") + language,
                                                        gfx::frameCodes(*m_view, false, false), 320, 240);
            EXPECT_TRUE(diff.empty()) << diff;
            box.hide();
            m_view->clear();
        }
        {
            DAMImpDxfStsDlgC::DrawingFaultBoxC box(u"\\Hard Disk\\Jobs\\plan.dxf", DxfImportC::FAULT_BINARY, 1);
            ASSERT_NE(draw(box), nullptr) << language;
            const std::string diff = gfx::compareGolden(std::string("w144_import_binary_drawing_") + language,
                                                        gfx::frameCodes(*m_view, false, false), 320, 240);
            EXPECT_TRUE(diff.empty()) << diff;
            box.hide();
            m_view->clear();
        }
        {
            FileManagerMainDlgC::RefusedFileBoxC box(u"survey_of_the_northern_boundary_2026.xml",
                                                     FileManagerMainDlgC::RefusedFileBoxC::CAUSE_EMPTY);
            ASSERT_NE(draw(box), nullptr) << language;
            const std::string diff = gfx::compareGolden(std::string("w144_picker_empty_") + language,
                                                        gfx::frameCodes(*m_view, false, false), 320, 240);
            EXPECT_TRUE(diff.empty()) << diff;
            box.hide();
            m_view->clear();
        }
    }
}
} // namespace

namespace
{
// The box of a job file the start left out (box 6745 as the current job's
// refusal composes it): moved aside after a crash under the longest job
// name, in use by another program at the start, and in use after it (the
// operation failed), in both languages.
TEST_F(MsgBoxLayoutTest, TheBoxesOfAJobFileLeftOutAtTheStartMatchTheirGoldenFrames)
{
    const auto loaded = [](TEXT_ID id) {
        FixStringT text;
        text.loadText(id);
        return text;
    };
    const auto narrowText = [](const char* text) {
        FixStringT out;
        out.assignNarrow(text);
        return out;
    };
    for (const char* language : {"English", "Deutsch"})
    {
        openView(language, true);
        FixStringT now = loaded(23642);
        now.appendNarrow(" ABCDEFGHIJKLMNOP");
        {
            // A new name longer than a line goes on in the last one.
            IndividualMsgBoxC box(loaded(23605), narrowText("ABCDEFGHIJKLMNOP"), loaded(23606), loaded(23620),
                                  narrowText("job-abcdefghijklmnop-01.db"), narrowText(".damaged12"));
            ASSERT_NE(draw(box), nullptr) << language;
            const std::string diff = gfx::compareGolden(std::string("w70_job_kept_aside_box_") + language,
                                                        gfx::frameCodes(*m_view, false, false), 320, 240);
            EXPECT_TRUE(diff.empty()) << diff;
            box.hide();
            m_view->clear();
        }
        {
            IndividualMsgBoxC box(loaded(23605), narrowText("job-abcdefghijklmnop-01.db"), loaded(23606),
                                  loaded(23640), loaded(23641), now);
            ASSERT_NE(draw(box), nullptr) << language;
            const std::string diff = gfx::compareGolden(std::string("w70_job_in_use_box_") + language,
                                                        gfx::frameCodes(*m_view, false, false), 320, 240);
            EXPECT_TRUE(diff.empty()) << diff;
            box.hide();
            m_view->clear();
        }
        {
            // Held after the start: the operation stored nothing, the job stays.
            IndividualMsgBoxC box(loaded(23605), narrowText("ABCDEFGHIJKLMNOP"), loaded(23606), loaded(23640),
                                  loaded(23650), loaded(23651));
            ASSERT_NE(draw(box), nullptr) << language;
            const std::string diff = gfx::compareGolden(std::string("w70_job_in_use_now_box_") + language,
                                                        gfx::frameCodes(*m_view, false, false), 320, 240);
            EXPECT_TRUE(diff.empty()) << diff;
            box.hide();
            m_view->clear();
        }
    }
}
} // namespace
