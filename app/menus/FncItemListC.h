#pragma once
#include <cstdint>
#include <vector>

#include "app/framework/FixStringT.h"
#include "app/graphics/BitmapStoreC.h"

class BitmapRefC;

// The quick functions that can stand in the function-key menu.
enum FNC_ITEM_KIND : std::int32_t
{
    FNC_ITEM_BLANK = 0,
    FNC_ITEM_LEVEL = 1,
    FNC_ITEM_OFFSET = 2,
    FNC_ITEM_SECOND_OFFSET = 3,
    FNC_ITEM_TARGET_TOGGLE = 4,
    FNC_ITEM_DELETE_LAST = 5,
    FNC_ITEM_FREE_CODING = 6,
    FNC_ITEM_LASER_POINTER = 7,
    FNC_ITEM_LIGHT = 8,
    FNC_ITEM_PIN = 9,
    FNC_ITEM_HEIGHT_TRANSFER = 10,
    FNC_ITEM_HIDDEN_POINT = 11,
    FNC_ITEM_CHECK_TIE = 12,
    FNC_ITEM_BACKSIGHT_CHECK = 13,
    FNC_ITEM_TRACKING = 14,
    FNC_ITEM_MAIN_MENU = 15,
    FNC_ITEM_TOUCH = 16,
    FNC_ITEM_EDM_SETTINGS = 17,
};

// One position of the menu. State 0 usable, 1 disabled (grey, refused
// when chosen), 2 blank (no button).
struct FncItemT
{
    static constexpr std::int32_t USABLE = 0;
    static constexpr std::int32_t DISABLED = 1;
    static constexpr std::int32_t BLANK = 2;

    std::int32_t kind = FNC_ITEM_BLANK;
    std::int32_t state = BLANK;
    FixStringT caption;
};

// The entries of one function-key menu, in menu order (entry i belongs to
// button 4005 + i), fixed by the display type and judged once, when the
// list is built, by the rules for the caller. The list registers the menu
// icons (bitmap ids 56 to 72) in the bitmap store and removes them again.
class FncItemListC
{
public:
    static constexpr BITMAP_ID FIRST_ICON = 56;
    static constexpr BITMAP_ID LAST_ICON = 72;
    // The touch icon has no monochrome twin.
    static constexpr BITMAP_ID COLOUR_ONLY_ICON = 70;

    FncItemListC(std::uint8_t recordingCode, std::uint8_t callerCode);
    ~FncItemListC();
    FncItemListC(const FncItemListC&) = delete;
    FncItemListC& operator=(const FncItemListC&) = delete;

    int getCount() const { return static_cast<int>(m_entries.size()); }
    // A blank entry for an index beyond the list.
    const FncItemT& getEntry(int index) const;
    bool areIconsLoaded() const { return m_iconsLoaded; }
    std::uint8_t getRecordingCode() const { return m_recordingCode; }
    std::uint8_t getCallerCode() const { return m_callerCode; }

    // The store's picture of a kind; null for a blank and unknown kinds.
    static BitmapRefC* findBitmap(std::int32_t kind);
    static BITMAP_ID bitmapOf(std::int32_t kind);
    // The quick function a kind stores as the menu's last choice; 20 none.
    static std::int32_t quickFunctionOf(std::int32_t kind);
    static TEXT_ID captionOf(std::int32_t kind);
    // The kinds in menu order for the display type, without the blanks.
    static std::vector<std::int32_t> kindsFor(bool colour);
    // 0 usable or 1 disabled for the program codes (the availability rules,
    // read from the device and the job storage now).
    static std::int32_t stateOf(std::int32_t kind, std::uint8_t recordingCode, std::uint8_t callerCode);

private:
    void loadIcons();
    void releaseIcons();
    void fill();

    std::uint8_t m_recordingCode;
    std::uint8_t m_callerCode;
    std::vector<FncItemT> m_entries;
    bool m_iconsLoaded;
};
