#include "app/graphics/StatusBitmaps.h"

#include "app/framework/DevFacade.h"
#include "app/framework/UiServices.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/StateWidgetSupport.h"

namespace
{
struct PictureT
{
    BITMAP_ID id;
    const char* format;
    int display; // 0 both, 1 colour only, 2 monochrome only
};

const PictureT PICTURES[] = {
    {23, "%sStatus_FastMeas.bmp", 0},
    {24, "%sStatus_TrackingMeas.bmp", 0},
    {25, "%sStatus_LongRangeMeas.bmp", 0},
    {104, "%sStatus_Offset_On.bmp", 0},
    {105, "%sStatus_CompensatorOn.bmp", 0},
    {106, "%sStatus_CompensatorOff.bmp", 0},
    {107, "%sStatus_CompensatorOutOfRange.bmp", 0},
    {108, "%sStatus_Telescope1.bmp", 0},
    {109, "%sStatus_Telescope2.bmp", 0},
    {132, "%sStatus_Comm_Auto.bmp", 0},
    {133, "%sStatus_Comm_RS232.bmp", 0},
    {134, "%sStatus_Comm_USB.bmp", 0},
    {135, "%sStatus_Comm_BTPaired.bmp", 0},
    {136, "%sStatus_Comm_BTNotConnected.bmp", 0},
    {138, "%sStatus_Comm_WIFIPaired.bmp", 0},
    {139, "%sStatus_Comm_WIFINotPaired.bmp", 0},
    {140, "%sStatus_Battery_Critical.bmp", 0},
    {141, "%sStatus_Battery_0.bmp", 0},
    {142, "%sStatus_Battery_25.bmp", 0},
    {143, "%sStatus_Battery_50.bmp", 0},
    {144, "%sStatus_Battery_75.bmp", 0},
    {145, "%sStatus_Battery_100.bmp", 0},
    {146, "%sStatus_AlphanumInput.bmp", 0},
    {147, "%sStatus_NumericInput.bmp", 0},
    {148, "%sStatus_Angle_Anticlockwise_bw.bmp", 2},
    {149, "%sStatus_PrismType_User1.bmp", 1},
    {150, "%sStatus_PrismType_User2.bmp", 1},
    {151, "%sStatus_PrismType_Round.bmp", 0},
    {152, "%sStatus_PrismType_Mini.bmp", 0},
    {153, "%sStatus_PrismType_Mini0.bmp", 0},
    {154, "%sStatus_PrismType_360.bmp", 0},
    {155, "%sStatus_PrismType_Tape.bmp", 0},
    {156, "%sStatus_PrismType_None.bmp", 0},
    {157, "%sStatus_PrismType_JpMini.bmp", 0},
    {158, "%sStatus_PrismType_360Mini.bmp", 0},
    {159, "%sStatus_PrismType_Lirrow.bmp", 0},
    {160, "%sStatus_PrismType_User_Icon1.bmp", 0},
    {161, "%sStatus_PrismType_User_Icon2.bmp", 0},
};
} // namespace

void registerStatusBitmaps()
{
    const bool colour = uiHasColourDisplay();
    BitmapStoreC* store = BitmapStoreC::getInstance();
    char path[261];
    for (const PictureT& p : PICTURES)
    {
        if ((p.display == 1 && !colour) || (p.display == 2 && colour))
            continue;
        if (stw::formatPath(path, sizeof path, devGetBitmapPath(), p.format))
            store->add(p.id, path);
    }
}
