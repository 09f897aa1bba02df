#pragma once
// The fixture of the road 3D field work: the program taken through its
// set-up and alignment selection to the design values, on an alignment of
// a straight heading north from chainage 100 and a right-hand arc of radius
// 100 (chainage 200 to 357.08), with the station beside the road.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Road3DFixture.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/framework/QuillC.h"
#include "app/framework/UserApplicationC.h"
#include "app/menus/InitDlgC.h"
#include "app/programs/roads/road3d/EnterValuesDlgC.h"
#include "app/programs/roads/road3d/SelAlignFilesDlg.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "app/storage/FSStorageC.h"

namespace road3dtest
{
constexpr int BOX_OUTSIDE = 12625;
constexpr int BOX_CHAIN_NEEDED = 12690;
constexpr int BOX_HEIGHT_NEEDED = 12680;
constexpr int BOX_STAKE_INFO = 12500;
constexpr int BOX_RECORDED = 12685;
constexpr int BOX_CHECK_OBJECT = 12170;
constexpr int BOX_MEMORY_FULL = 6700;
constexpr int BOX_POINT_DATA = 6110;
constexpr int BOX_GRADIENT_RANGE = 12675;
constexpr double DESIGN_HEIGHT = 100.0;

class Road3DFieldFixture : public Road3DFixture
{
protected:
    void SetUp() override
    {
        Road3DFixture::SetUp();
        ASSERT_EQ(devSetStatus(174, 0), 0);
        ASSERT_EQ(devSetStatus(160, 1), 0);
        ASSERT_EQ(devSetStatus(76, 0), 0);
        setText(1005, "");
        setText(1006, "");
        m_observation->values[84] = 980.0;
        m_observation->values[85] = 2050.0;
    }
    // Stores the alignment (and a profile when asked) and takes the program
    // to the design values.
    void toDesignValues(bool withProfile = false)
    {
        {
            Road3DDataC writer;
            std::vector<std::unique_ptr<SegmentC>> elements;
            elements.push_back(line(1000, 2000, 1000, 2100));
            elements.push_back(curve(1000, 2100, 1100, 2200, 100.0));
            ASSERT_TRUE(storePath(writer, "ALN_ROAD", PATH_HORIZONTAL, std::move(elements), 100.0));
            if (withProfile)
                ASSERT_TRUE(storeGrade(writer, "PRF_ROAD"));
        }
        setText(1005, "ALN_ROAD");
        setText(1006, withProfile ? "PRF_ROAD" : "");
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        EXPECT_EQ(m_quill->startApplication(new UserApplicationC()), 0);
        m_appl = new Road3DApplC();
        EXPECT_EQ(m_quill->startApplication(m_appl), 0);
        boxesOf([&] { ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
        ASSERT_EQ(topId(), SelAlignFilesDlg::DIALOG_ID);
        boxesOf([&] { ASSERT_TRUE(pressSoftkey(SelAlignFilesDlg::KEY_CONTINUE)); });
        ASSERT_EQ(topId(), EnterValuesDlgC::DIALOG_ID);
    }
    EnterValuesDlgC* values() const { return dynamic_cast<EnterValuesDlgC*>(top()); }
    // The values given, then the softkey; the boxes and dialogs shown.
    std::vector<int> openWith(std::int16_t softkey, double left, double right, double start, double interval = 20.0,
                              double fixedHeight = DESIGN_HEIGHT, int escapes = 3)
    {
        EnterValuesDlgC* dialog = values();
        EXPECT_NE(dialog, nullptr);
        if (dialog == nullptr)
            return {};
        dialog->setValues(left, right, 0.0, start, interval, fixedHeight);
        return boxesOf([&] { EXPECT_TRUE(pressSoftkey(softkey)); }, escapes);
    }
    std::vector<int> press(std::int16_t softkey, int escapes = 3)
    {
        return boxesOf([&] { EXPECT_TRUE(pressSoftkey(softkey)); }, escapes);
    }
    AlignmentC& alignment() { return m_appl->getData().getAlignment(); }
    int alarms() { return calls("beepAlarm"); }
    // The records of the type in the job, in record order (the set-up chose
    // the job).
    template <class R>
    std::vector<R> records(int type)
    {
        return recordsOf<R>(type, text(913).c_str());
    }
    // The fixed points of the job's fixed-point job, in record order.
    std::vector<FSFixedPointC> fixedPoints() { return fixedPointsOf(text(913).c_str()); }
    // The measuring targets: a measurement there answers these values.
    void aimAt(double easting, double northing, double height)
    {
        m_observation->values[81] = easting;
        m_observation->values[82] = northing;
        m_observation->values[83] = height;
    }
    // Selects the item of the list showing that text.
    static bool selectText(SelectionListAdgC& list, TEXT_ID text)
    {
        for (std::uint16_t i = 0; i < SelectionListAdgC::MAX_ITEMS; ++i)
        {
            if (!list.isItemUsed(i))
                continue;
            list.setSelectionAndInitial(i);
            if (list.getSelectedTextId() == text)
                return true;
        }
        return false;
    }
    static std::vector<TEXT_ID> itemsOf(SelectionListAdgC& list)
    {
        std::vector<TEXT_ID> out;
        const std::uint16_t kept = list.getSelection();
        for (std::uint16_t i = 0; i < SelectionListAdgC::MAX_ITEMS; ++i)
        {
            if (!list.isItemUsed(i))
                continue;
            list.select(i);
            out.push_back(list.getSelectedTextId());
        }
        list.select(kept);
        return out;
    }
    static std::string word(TEXT_ID id)
    {
        FixStringT text;
        text.loadText(id);
        return msgbox::narrow(text);
    }

    Road3DApplC* m_appl = nullptr;
};
} // namespace road3dtest
