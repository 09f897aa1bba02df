#include "app/graphics/StatusBitmaps.h"

#include <cstdio>

#include "app/framework/DevFacade.h"
#include "app/framework/UiServices.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/StateWidgetSupport.h"

namespace
{
enum DisplayKindT
{
    BOTH,        // the name, and "_bw" before ".bmp" on a monochrome display
    COLOUR_ONLY, // not in the store of a monochrome display
    MONO_ONLY,   // only on a monochrome display, with "_bw"
};

struct PictureT
{
    BITMAP_ID id;
    // The file name without ".bmp"; "%d" stands for the default font's cell height.
    const char* name;
    DisplayKindT kind;
};

// The built-in pictures of the status bar, title, tabs, softkey bar, menus
// and measuring icons.
const PictureT PICTURES[] = {
    {1, "IconProgramsSurvey", BOTH},
    {2, "IconPrograms", BOTH},
    {3, "IconSettings", BOTH},
    {4, "IconManage", BOTH},
    {5, "IconTransfer", BOTH},
    {6, "IconTools", BOTH},
    {21, "MeasAnimation", COLOUR_ONLY},
    {22, "Status_LaserMeas", COLOUR_ONLY},
    {23, "Status_FastMeas", BOTH},
    {24, "Status_TrackingMeas", BOTH},
    {25, "Status_LongRangeMeas", BOTH},
    {83, "IconSelectionListArrowLeft_%d", BOTH},
    {84, "IconSelectionListArrowRight_%d", BOTH},
    {85, "IconSelectionListArrowLeft_grey_%d", COLOUR_ONLY},
    {86, "IconSelectionListArrowRight_grey_%d", COLOUR_ONLY},
    {87, "IconTabOnePage", COLOUR_ONLY},
    {88, "IconTabActive_first", COLOUR_ONLY},
    {89, "IconTabInactive_first", COLOUR_ONLY},
    {90, "IconTabInactive_first_2Active", COLOUR_ONLY},
    {91, "IconTabActive_last", COLOUR_ONLY},
    {92, "IconTabInactive_last", COLOUR_ONLY},
    {93, "IconTabActive2Inactive", COLOUR_ONLY},
    {94, "IconTabInactive2Inactive", COLOUR_ONLY},
    {95, "IconTabInactive2Active", COLOUR_ONLY},
    {96, "IconTabShowNext", COLOUR_ONLY},
    {97, "IconTabShowNextLeftDisabled", COLOUR_ONLY},
    {98, "IconTabShowNextRightDisabled", COLOUR_ONLY},
    {99, "IconSoftkeyBar", BOTH},
    {100, "IconTabBar", COLOUR_ONLY},
    {101, "IconTitle", COLOUR_ONLY},
    {102, "IconTitle_information", COLOUR_ONLY},
    {103, "IconTitle_warning", COLOUR_ONLY},
    {104, "Status_Offset_On", BOTH},
    {105, "Status_CompensatorOn", BOTH},
    {106, "Status_CompensatorOff", BOTH},
    {107, "Status_CompensatorOutOfRange", BOTH},
    {108, "Status_Telescope1", BOTH},
    {109, "Status_Telescope2", BOTH},
    {110, "IconDisableFlag", BOTH},
    {111, "PageBackground", COLOUR_ONLY},
    {112, "IconFolder", BOTH},
    {132, "Status_Comm_Auto", BOTH},
    {133, "Status_Comm_RS232", BOTH},
    {134, "Status_Comm_USB", BOTH},
    {135, "Status_Comm_BTPaired", BOTH},
    {136, "Status_Comm_BTNotConnected", BOTH},
    {137, "Status_NoneLayerIcon", BOTH},
    {138, "Status_Comm_WIFIPaired", BOTH},
    {139, "Status_Comm_WIFINotPaired", BOTH},
    {140, "Status_Battery_Critical", BOTH},
    {141, "Status_Battery_0", BOTH},
    {142, "Status_Battery_25", BOTH},
    {143, "Status_Battery_50", BOTH},
    {144, "Status_Battery_75", BOTH},
    {145, "Status_Battery_100", BOTH},
    {146, "Status_AlphanumInput", BOTH},
    {147, "Status_NumericInput", BOTH},
    {148, "Status_Angle_Anticlockwise", MONO_ONLY},
    {149, "Status_PrismType_User1", COLOUR_ONLY},
    {150, "Status_PrismType_User2", COLOUR_ONLY},
    {151, "Status_PrismType_Round", BOTH},
    {152, "Status_PrismType_Mini", BOTH},
    {153, "Status_PrismType_Mini0", BOTH},
    {154, "Status_PrismType_360", BOTH},
    {155, "Status_PrismType_Tape", BOTH},
    {156, "Status_PrismType_None", BOTH},
    {157, "Status_PrismType_JpMini", BOTH},
    {158, "Status_PrismType_360Mini", BOTH},
    {159, "Status_PrismType_Lirrow", BOTH},
    {160, "Status_PrismType_User_Icon1", BOTH},
    {161, "Status_PrismType_User_Icon2", BOTH},
};

// The number pictures 1 to 9 and 01 to 09 of the menus.
constexpr BITMAP_ID FIRST_NUMBER = 113;
constexpr int NUMBER_COUNT = 18;

// Registers "<folder>\<name>[_bw].bmp" under the id.
void addPicture(BitmapStoreC* store, BITMAP_ID id, const char* name, bool mono)
{
    char format[160];
    const int length = std::snprintf(format, sizeof format, "%%s%s%s.bmp", name, mono ? "_bw" : "");
    if (length <= 0 || std::size_t(length) >= sizeof format)
        return;
    char path[261];
    if (stw::formatPath(path, sizeof path, devGetBitmapPath(), format))
        store->add(id, path);
}

} // namespace

void registerStatusBitmaps(int cellHeight)
{
    const bool mono = !uiHasColourDisplay();
    BitmapStoreC* store = BitmapStoreC::getInstance();
    for (const PictureT& p : PICTURES)
    {
        if ((p.kind == COLOUR_ONLY && mono) || (p.kind == MONO_ONLY && !mono))
            continue;
        char name[96];
        const int length = std::snprintf(name, sizeof name, p.name, cellHeight);
        if (length > 0 && std::size_t(length) < sizeof name)
            addPicture(store, p.id, name, mono);
    }
    for (int i = 0; i < NUMBER_COUNT; ++i)
    {
        char name[32];
        if (i <= 8)
            std::snprintf(name, sizeof name, "IconNum%d", i + 1);
        else
            std::snprintf(name, sizeof name, "IconNum0%d", i - 8);
        addPicture(store, FIRST_NUMBER + i, name, mono);
    }
}
