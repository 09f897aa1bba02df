/*
 * Builds the entries of the function-key menu: which kinds appear, in what order, with which
 * caption, icon and state. One table ties each kind to its quick function, caption and bitmap, and
 * the static lookups read from it. The constructor loads the icons into the shared bitmap store
 * and fills the entries once, so a state shows the instrument as it was when the list was built.
 * The destructor takes the icons out of the store again.
 */
#include "app/menus/FncItemListC.h"

#include <cstdio>
#include <cstring>

#include "app/framework/DevFacade.h"
#include "app/graphics/StateWidgetSupport.h"
#include "app/services/EdmPrismServices.h"
#include "app/services/StartupPin.h"
#include "app/storage/FSStorageC.h"

namespace
{
// A new kind needs a row here, a place in an order list, and a case in FncDlgC::onItem to do
// anything.
struct FncKindRowT
{
    std::int32_t kind;
    std::int32_t quickFunction;
    TEXT_ID caption;
    BITMAP_ID bitmap;
    // File name without the "_bw" of monochrome icons and without ".bmp".
    const char* icon;
};

// The backsight check's caption is 4023: its program-name text (256) names
// the stake-out calculation of the recording programs here.
const FncKindRowT FNCITEMLIST_KINDS[] = {
    {FNC_ITEM_LEVEL, 2, 4011, 56, "IconFncLevel"},
    {FNC_ITEM_OFFSET, 5, 4012, 57, "IconFncOffset"},
    {FNC_ITEM_SECOND_OFFSET, 19, 4027, 72, "IconFncChineseOffset"},
    {FNC_ITEM_TARGET_TOGGLE, 0, 4013, 58, "IconFncPrismToggle"},
    {FNC_ITEM_DELETE_LAST, 10, 4014, 59, "IconFncDelLastRec"},
    {FNC_ITEM_FREE_CODING, 6, 4015, 60, "IconFncFreeCode"},
    {FNC_ITEM_LASER_POINTER, 3, 4016, 61, "IconFncLaserpointer"},
    {FNC_ITEM_LIGHT, 1, 4017, 62, "IconFncLight"},
    {FNC_ITEM_PIN, 15, 4018, 63, "IconFncPin"},
    {FNC_ITEM_HEIGHT_TRANSFER, 4, 266, 64, "IconFncHeightTransfer"},
    {FNC_ITEM_HIDDEN_POINT, 9, 268, 65, "IconFncHiddenPt"},
    {FNC_ITEM_CHECK_TIE, 12, 258, 66, "IconFncCheckTie"},
    {FNC_ITEM_BACKSIGHT_CHECK, 16, 4023, 67, "IconFncBsCheck"},
    {FNC_ITEM_TRACKING, 11, 4019, 68, "IconFncEdmTracking"},
    {FNC_ITEM_MAIN_MENU, 14, 4020, 69, "IconFncMainMenu"},
    {FNC_ITEM_TOUCH, 17, 4021, 70, "IconFncTouch"},
    {FNC_ITEM_EDM_SETTINGS, 18, 4022, 71, "IconFncEdmSignalRefl"},
};

// Order of the buttons on a colour display; the numbers shown on the buttons follow from it.
const std::int32_t FNCITEMLIST_COLOUR_ORDER[] = {
    FNC_ITEM_MAIN_MENU, FNC_ITEM_LEVEL, FNC_ITEM_DELETE_LAST, FNC_ITEM_LASER_POINTER,
    FNC_ITEM_TOUCH,     FNC_ITEM_TRACKING, FNC_ITEM_SECOND_OFFSET};
const std::int32_t FNCITEMLIST_MONO_ORDER[] = {
    FNC_ITEM_MAIN_MENU,       FNC_ITEM_LEVEL,         FNC_ITEM_OFFSET,          FNC_ITEM_DELETE_LAST,
    FNC_ITEM_FREE_CODING,     FNC_ITEM_PIN,           FNC_ITEM_TARGET_TOGGLE,   FNC_ITEM_LASER_POINTER,
    FNC_ITEM_TRACKING,        FNC_ITEM_EDM_SETTINGS,  FNC_ITEM_LIGHT,           FNC_ITEM_HIDDEN_POINT,
    FNC_ITEM_BACKSIGHT_CHECK, FNC_ITEM_HEIGHT_TRANSFER, FNC_ITEM_CHECK_TIE};
// Blanks fill up the last page of six: 7 + 5 = 12 buttons on colour, 15 + 3 = 18 on monochrome.
// Adjust them when an order list changes length.
const int FNCITEMLIST_COLOUR_BLANKS = 5;
const int FNCITEMLIST_MONO_BLANKS = 3;

const unsigned short FNCITEMLIST_STATUS_LOCK = 39;
const unsigned short FNCITEMLIST_STATUS_LASER_SOURCE = 110;
const int FNCITEMLIST_PROPERTY_LASER = 10;

// Null for a kind without a row, blanks included; each lookup turns that into its own default.
const FncKindRowT* fncKindRow(std::int32_t kind)
{
    for (const FncKindRowT& row : FNCITEMLIST_KINDS)
        if (row.kind == kind)
            return &row;
    return nullptr;
}

bool fncCodeIn(std::uint8_t code, const char* codes)
{
    // Code 0 is excluded first because strchr would find it in any string, at the terminator.
    return code != 0 && std::strchr(codes, static_cast<char>(code)) != nullptr;
}

// A status that cannot be read counts as not matching.
bool fncStatusIs(unsigned short id, short expected)
{
    short value = 0;
    return devGetStatus(id, value) == 0 && value == expected;
}

// The laser pointer is refused while the switch of status 39 is on, while
// status 110 is 1, and with status 110 at 0 on an instrument without one.
bool fncLaserDisabled()
{
    if (fncStatusIs(FNCITEMLIST_STATUS_LOCK, 1))
        return true;
    short source = 0;
    // If status 110 cannot be read, the laser pointer stays usable.
    if (devGetStatus(FNCITEMLIST_STATUS_LASER_SOURCE, source) != 0)
        return false;
    if (source == 1)
        return true;
    return source == 0 && !devHasProperty(static_cast<CSV::SensorTypePropertyT>(FNCITEMLIST_PROPERTY_LASER));
}
} // namespace

FncItemListC::FncItemListC(std::uint8_t recordingCode, std::uint8_t callerCode)
    : m_recordingCode(recordingCode), m_callerCode(callerCode), m_entries(), m_iconsLoaded(false)
{
    loadIcons();
    fill();
}

FncItemListC::~FncItemListC()
{
    releaseIcons();
}

// An index out of range gives a shared blank entry, so callers need no check. The reference to a
// real entry lasts as long as the list.
const FncItemT& FncItemListC::getEntry(int index) const
{
    static const FncItemT blank;
    return index >= 0 && index < getCount() ? m_entries[static_cast<std::size_t>(index)] : blank;
}

void FncItemListC::loadIcons()
{
    if (m_iconsLoaded)
        return;
    m_iconsLoaded = true;
    BitmapStoreC* store = BitmapStoreC::getInstance();
    const bool colour = devHasColourDisplay();
    for (const FncKindRowT& row : FNCITEMLIST_KINDS)
    {
        // This icon is loaded on colour displays only, so findBitmap has nothing from here for it
        // on a monochrome one.
        if (!colour && row.bitmap == COLOUR_ONLY_ICON)
            continue;
        char format[96];
        // The doubled percent sign leaves a "%s" for the folder: "%sIconFncLevel_bw.bmp" on a
        // monochrome display. formatPath then puts the bitmap path in; an icon whose path cannot
        // be formed is skipped.
        std::snprintf(format, sizeof format, "%%s%s%s.bmp", row.icon, colour ? "" : "_bw");
        char path[261];
        if (stw::formatPath(path, sizeof path, devGetBitmapPath(), format))
            store->add(row.bitmap, path);
    }
}

void FncItemListC::releaseIcons()
{
    if (!m_iconsLoaded)
        return;
    m_iconsLoaded = false;
    BitmapStoreC* store = BitmapStoreC::getInstance();
    // Clears the whole id range, including icons that were skipped while loading.
    for (BITMAP_ID id = FIRST_ICON; id <= LAST_ICON; ++id)
        store->remove(id);
}

BitmapRefC* FncItemListC::findBitmap(std::int32_t kind)
{
    const FncKindRowT* row = fncKindRow(kind);
    return row != nullptr ? BitmapStoreC::getInstance()->find(row->bitmap) : nullptr;
}

BITMAP_ID FncItemListC::bitmapOf(std::int32_t kind)
{
    const FncKindRowT* row = fncKindRow(kind);
    return row != nullptr ? row->bitmap : 0;
}

std::int32_t FncItemListC::quickFunctionOf(std::int32_t kind)
{
    const FncKindRowT* row = fncKindRow(kind);
    // 20 stands for no quick function, as in FncDlgC.
    return row != nullptr ? row->quickFunction : 20;
}

TEXT_ID FncItemListC::captionOf(std::int32_t kind)
{
    const FncKindRowT* row = fncKindRow(kind);
    return row != nullptr ? row->caption : 0;
}

std::vector<std::int32_t> FncItemListC::kindsFor(bool colour)
{
    if (colour)
        return std::vector<std::int32_t>(std::begin(FNCITEMLIST_COLOUR_ORDER), std::end(FNCITEMLIST_COLOUR_ORDER));
    return std::vector<std::int32_t>(std::begin(FNCITEMLIST_MONO_ORDER), std::end(FNCITEMLIST_MONO_ORDER));
}

// Decides whether an entry is grey; kinds without a case are always usable. Caller 'b', for
// example, greys offset, target toggle, delete last and tracking, but not second offset, which is
// refused for 'Y' alone.
std::int32_t FncItemListC::stateOf(std::int32_t kind, std::uint8_t recordingCode, std::uint8_t callerCode)
{
    bool disabled = false;
    switch (kind)
    {
    case FNC_ITEM_OFFSET:
        disabled = fncCodeIn(callerCode, "RSTUYbfil{}");
        break;
    case FNC_ITEM_SECOND_OFFSET:
        disabled = callerCode == 'Y';
        break;
    case FNC_ITEM_TARGET_TOGGLE:
        disabled = isReflectorlessAvailable() == 0 || fncStatusIs(FNCITEMLIST_STATUS_LOCK, 1) || callerCode == 'b';
        break;
    case FNC_ITEM_DELETE_LAST:
    case FNC_ITEM_TRACKING:
        disabled = callerCode == 'b';
        break;
    case FNC_ITEM_FREE_CODING:
        // The reverse of the other lists: it names the codes that allow coding, and it tests the
        // recording code, not the caller code. Code 0 is in no list and therefore greys the entry.
        disabled = !fncCodeIn(recordingCode, "RSTUVXY[`bfhijklms{}");
        break;
    case FNC_ITEM_LASER_POINTER:
        disabled = fncLaserDisabled();
        break;
    case FNC_ITEM_LIGHT:
        // Only the monochrome order contains this kind, so a colour menu does not show it at all.
        disabled = devHasColourDisplay();
        break;
    case FNC_ITEM_PIN:
        disabled = !isStartupPinOn();
        break;
    case FNC_ITEM_HEIGHT_TRANSFER:
    case FNC_ITEM_HIDDEN_POINT:
        disabled = fncCodeIn(callerCode, "RSTUbfim{");
        break;
    case FNC_ITEM_CHECK_TIE:
        disabled = fncCodeIn(callerCode, "RSTUY[`bfhijlms{}");
        break;
    case FNC_ITEM_BACKSIGHT_CHECK:
        // The doubled backslash is one character, the code '\'. Storage is asked for jobs only
        // when the caller code has not already ruled the check out.
        disabled = fncCodeIn(callerCode, "RSTU\\bfi{") || !FSStorageC::getInstance()->hasJobs(false);
        break;
    default:
        break;
    }
    return disabled ? FncItemT::DISABLED : FncItemT::USABLE;
}

void FncItemListC::fill()
{
    const bool colour = devHasColourDisplay();
    for (std::int32_t kind : kindsFor(colour))
    {
        FncItemT item;
        item.kind = kind;
        item.caption.loadTextChecked(captionOf(kind));
        item.state = stateOf(kind, m_recordingCode, m_callerCode);
        m_entries.push_back(item);
    }
    // Blanks go in after the real entries, so button numbers run on without a gap.
    const int blanks = colour ? FNCITEMLIST_COLOUR_BLANKS : FNCITEMLIST_MONO_BLANKS;
    for (int i = 0; i < blanks; ++i)
        m_entries.push_back(FncItemT());
}
