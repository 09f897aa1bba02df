#pragma once
#include <cstdint>
#include <vector>

#include "app/framework/FixStringT.h"
#include "app/graphics/BitmapStoreC.h"

class ApplicationC;
class BitmapRefC;

// The program table of the programs menu: each program case (1 to 22) with
// its program id, name texts, icon and application, and the two menu
// orders (colour and monochrome displays).

inline constexpr std::int32_t PROGRAM_CASE_TRAVERSE = 12;
inline constexpr std::int32_t PROGRAM_CASE_COUNT = 22;
inline constexpr int PROGRAM_LIST_PAGE = 6;
inline constexpr int PROGRAM_LIST_MAX = 30;
inline constexpr BITMAP_ID PROGRAM_ICON_FIRST = 34;
inline constexpr BITMAP_ID PROGRAM_ICON_LAST = 54;

// One place of the program list; an empty place is all zero.
struct ProgramEntryT
{
    std::uint16_t position = 0;
    std::int32_t programCase = 0;
    std::int32_t displayState = 0;
    std::uint16_t spare = 0;
};

struct ProgramListT
{
    std::vector<ProgramEntryT> entries;
    bool iconsLoaded = false;
    bool chinese = false;

    void clear() { entries.clear(); }
    std::uint16_t size() const { return static_cast<std::uint16_t>(entries.size()); }
    // Appends empty places until the length is a multiple of six.
    void padToPage();
    // The display state of the first entry of the case, 0 when none.
    std::int32_t findState(std::int32_t programCase) const;
};

// Empties the list and fills it in the menu order of the display.
void buildProgramList(ProgramListT& list);
void buildColourProgramList(ProgramListT& list);
// Construction is listed only when the first name text of construction is
// longer than one character or debug flag 16 is set.
void buildMonoProgramList(ProgramListT& list);
// The same with that choice made.
void buildMonoProgramList(ProgramListT& list, bool constructionListed);
// The case at the 1-based position, 0 when none.
std::int32_t findProgramCase(const ProgramListT& list, std::int32_t position);
// The program id of the case; 0 for a case without a program.
std::int32_t getProgramId(std::int32_t programCase);
// The first name text with the flag set, the second without; a case outside
// the table leaves the text empty.
void getProgramNameText(std::int32_t programCase, FixStringT& text, bool first);
TEXT_ID getProgramNameTextId(std::int32_t programCase, bool first);
BITMAP_ID getProgramIconId(std::int32_t programCase);
// The case's icon from the bitmap store, null outside the table.
BitmapRefC* getProgramIcon(std::int32_t programCase);
bool isProgramAvailable(std::int32_t programId);
// Registers icons 34 to 54 ("_bw" on monochrome displays) once per list.
void loadProgramIcons(ProgramListT& list);
void releaseProgramIcons(ProgramListT& list);
// The application of the case through its provider slot; null when the
// program is not built in (or the case has none). The traverse binds the
// answer.
ApplicationC* createProgramApplication(std::int32_t programCase, std::int32_t* traverseAnswer);
