#include "app/menus/ProgramTable.h"

#include <cstdio>
#include <cstring>

#include "app/framework/DevFacade.h"
#include "app/framework/FieldProgramsIC.h"
#include "app/framework/LanguageDescT.h"
#include "app/framework/LanguageManagerC.h"
#include "app/framework/TraverseIC.h"
#include "app/graphics/StateWidgetSupport.h"

namespace
{
struct ProgramRowT
{
    std::int32_t programCase;
    std::int32_t programId;
    TEXT_ID firstName;
    TEXT_ID secondName;
    BITMAP_ID icon;
};

const ProgramRowT PROGRAM_TABLE_ROWS[PROGRAM_CASE_COUNT] = {
    {1, 300, 289, 290, 34},   {2, 301, 287, 288, 36},    {3, 303, 277, 278, 37},   {4, 314, 279, 280, 38},
    {5, 304, 291, 292, 39},   {6, 305, 253, 254, 40},    {7, 306, 275, 276, 41},   {8, 307, 261, 262, 42},
    {9, 308, 259, 260, 43},   {10, 309, 283, 284, 44},   {11, 310, 285, 286, 45},  {12, 311, 293, 294, 46},
    {13, 319, 281, 282, 47},  {14, 0, 273, 274, 48},     {15, 0, 269, 270, 49},    {16, 0, 263, 264, 50},
    {17, 0, 2501, 2501, 51},  {18, 302, 517, 518, 35},   {19, 504, 500, 501, 52},  {20, 502, 508, 509, 53},
    {21, 503, 502, 503, 54},  {22, 320, 521, 522, 37},
};

const char* const PROGRAM_ICON_NAMES[PROGRAM_ICON_LAST - PROGRAM_ICON_FIRST + 1] = {
    "IconProgramsSurvey",          "IconProgramsTpsSetup",       "IconProgramsStakeout",
    "IconProgramsRefLine",         "IconProgramsRefArc",         "IconProgramsTieDist",
    "IconProgramsAreaVol",         "IconProgramsRemoteHeight",   "IconProgramsConstruction",
    "IconProgramsCogo",            "IconProgramsRoad2d",         "IconProgramsRoad3d",
    "IconProgramsTraverse",        "IconProgramsRefPlane",       "IconProgramsMiningPegSurvey",
    "IconProgramsMiningFLP",       "IconProgramsMiningGradeOffset", "IconProgramsMiningDefineTol",
    "IconProgramsChineseRoad",     "IconProgramsChineseTraverse", "IconProgramsChineseSetsOfAngles",
};

const ProgramRowT* programRow(std::int32_t programCase)
{
    if (programCase < 1 || programCase > PROGRAM_CASE_COUNT)
        return nullptr;
    return &PROGRAM_TABLE_ROWS[programCase - 1];
}

void appendProgramCases(ProgramListT& list, std::initializer_list<std::int32_t> cases)
{
    for (std::int32_t programCase : cases)
    {
        ProgramEntryT entry;
        if (programCase != 0)
        {
            entry.position = static_cast<std::uint16_t>(list.entries.size() + 1);
            entry.programCase = programCase;
            entry.displayState = 1;
        }
        list.entries.push_back(entry);
    }
}

const unsigned long PROGRAM_TABLE_DEBUG_CONSTRUCTION = 16;
} // namespace

void ProgramListT::padToPage()
{
    while (entries.size() % PROGRAM_LIST_PAGE != 0)
        entries.push_back(ProgramEntryT());
}

std::int32_t ProgramListT::findState(std::int32_t programCase) const
{
    for (const ProgramEntryT& entry : entries)
        if (entry.programCase == programCase)
            return entry.displayState;
    return 0;
}

void buildColourProgramList(ProgramListT& list)
{
    // Road 2D, road 3D, the traverse and the reference plane fill page 3 in
    // the monochrome order's sequence: otherwise a colour instrument (every
    // instrument here) could never start them.
    appendProgramCases(list, {1, 2, 18, 19, 21, 20, 5, 7, 8, 3, 4, 6, 9, 22, 10, 11, 12, 13});
}

void buildMonoProgramList(ProgramListT& list)
{
    FixStringT construction;
    construction.loadTextChecked(getProgramNameTextId(8, true));
    buildMonoProgramList(list, construction.length() > 1 || devDbgIsFlagSet(PROGRAM_TABLE_DEBUG_CONSTRUCTION));
}

void buildMonoProgramList(ProgramListT& list, bool constructionListed)
{
    appendProgramCases(list, {14, 15, 16, 17, 0, 0, 1, 2, 18, 3, 4, 13, 5, 9, 6, 7, 12});
    if (constructionListed)
        appendProgramCases(list, {8});
    appendProgramCases(list, {10, 11});
    list.padToPage();
}

void buildProgramList(ProgramListT& list)
{
    list.clear();
    // No menu order depends on it; kept for the programs that ask.
    const LanguageDescT& language = LanguageManagerC::getInstance()->getCurrent();
    list.chinese = std::strcmp(language.name, "Chinese") == 0;
    if (devHasColourDisplay())
        buildColourProgramList(list);
    else
        buildMonoProgramList(list);
}

std::int32_t findProgramCase(const ProgramListT& list, std::int32_t position)
{
    for (const ProgramEntryT& entry : list.entries)
        if (entry.position != 0 && entry.position == position)
            return entry.programCase;
    return 0;
}

std::int32_t getProgramId(std::int32_t programCase)
{
    const ProgramRowT* row = programRow(programCase);
    return row != nullptr ? row->programId : 0;
}

TEXT_ID getProgramNameTextId(std::int32_t programCase, bool first)
{
    const ProgramRowT* row = programRow(programCase);
    if (row == nullptr)
        return -1;
    return first ? row->firstName : row->secondName;
}

void getProgramNameText(std::int32_t programCase, FixStringT& text, bool first)
{
    text.clear();
    const TEXT_ID id = getProgramNameTextId(programCase, first);
    if (id >= 0)
        text.loadTextChecked(id);
}

BITMAP_ID getProgramIconId(std::int32_t programCase)
{
    const ProgramRowT* row = programRow(programCase);
    return row != nullptr ? row->icon : -1;
}

BitmapRefC* getProgramIcon(std::int32_t programCase)
{
    const BITMAP_ID id = getProgramIconId(programCase);
    BitmapStoreC* store = BitmapStoreC::getInstance();
    return id >= 0 && store != nullptr ? store->find(id) : nullptr;
}

bool isProgramAvailable(std::int32_t)
{
    return true;
}

void loadProgramIcons(ProgramListT& list)
{
    if (list.iconsLoaded)
        return;
    list.iconsLoaded = true;
    BitmapStoreC* store = BitmapStoreC::getInstance();
    const bool mono = !devHasColourDisplay();
    for (BITMAP_ID id = PROGRAM_ICON_FIRST; id <= PROGRAM_ICON_LAST; ++id)
    {
        char format[96];
        std::snprintf(format, sizeof format, "%%s%s%s.bmp", PROGRAM_ICON_NAMES[id - PROGRAM_ICON_FIRST],
                      mono ? "_bw" : "");
        char path[261];
        if (stw::formatPath(path, sizeof path, devGetBitmapPath(), format))
            store->add(id, path);
    }
}

void releaseProgramIcons(ProgramListT& list)
{
    if (!list.iconsLoaded)
        return;
    list.iconsLoaded = false;
    BitmapStoreC* store = BitmapStoreC::getInstance();
    for (BITMAP_ID id = PROGRAM_ICON_FIRST; id <= PROGRAM_ICON_LAST; ++id)
        store->remove(id);
}

ApplicationC* createProgramApplication(std::int32_t programCase, std::int32_t* traverseAnswer)
{
    FieldProgramsIC* programs = FieldProgramsIC::instance();
    if (programCase == PROGRAM_CASE_TRAVERSE)
    {
        TraverseIC* traverse = TraverseIC::instance();
        return traverse != nullptr ? traverse->createTraverseAppl(traverseAnswer) : nullptr;
    }
    if (programs == nullptr)
        return nullptr;
    switch (programCase)
    {
    case 1:
        return programs->createSurveyAppl(2600, 1);
    case 2:
        return programs->createStakeOutAppl();
    case 3:
        return programs->createRefLineAppl(0);
    case 4:
        return programs->createRefLineAppl(1);
    case 5:
        return programs->createTieDistanceAppl();
    case 6:
        return programs->createAreaAppl();
    case 7:
        return programs->createRemoteHeightAppl();
    case 8:
        return programs->createConstructionAppl();
    case 9:
        return programs->createCogoAppl();
    case 10:
        return programs->createRoadAppl();
    case 11:
        return programs->createRoad3DAppl();
    case 13:
        return programs->createRefPlaneAppl();
    case 18:
        return programs->createFreeStationAppl();
    case 19:
        return programs->createIpRoadAppl();
    case 20:
        return programs->createSecondTraverseAppl();
    case 21:
        return programs->createSetsOfAnglesAppl();
    case 22:
        return programs->createProjectionAppl();
    default:
        return nullptr;
    }
}
