/*
 * Holds the fixed tables of widget kinds and font faces, with linear searches over them by code
 * and by name. The name searches serve the parser, which turns source words into the codes kept in
 * the records, and the code searches go the other way. A search hands back a pointer into a
 * constant table, so the caller must not free it and it stays valid for the whole run. A null
 * result means the code or name is unknown.
 */
#include "tools/laytool/LayModel.h"

#include <cstring>

namespace {
// A row has a textKey exactly when its fields value includes a text id, and the parser relies on
// this: it decides from textKey alone whether a text id is required. Softkeys rows have none
// because their label ids come from level lines. The codes have gaps (18 to 24, 40, 56 and 60), so
// a code cannot serve as an index into the table.
constexpr WidgetKindT KINDS[] = {
    {6, "String", ClassFieldsT::WidthText, "text"},
    {7, "Time", ClassFieldsT::None, nullptr},
    {8, "Date", ClassFieldsT::None, nullptr},
    {9, "Text", ClassFieldsT::Text, "text"},
    {10, "Button", ClassFieldsT::Text, "caption"},
    {11, "SelectionList", ClassFieldsT::Width, nullptr},
    {12, "Angle", ClassFieldsT::Width, nullptr},
    {13, "AngleDifference", ClassFieldsT::Width, nullptr},
    {14, "Distance", ClassFieldsT::Width, nullptr},
    {15, "Coordinate", ClassFieldsT::None, nullptr},
    {16, "PointNo", ClassFieldsT::Width, nullptr},
    {17, "Level", ClassFieldsT::None, nullptr},
    {25, "EdmState", ClassFieldsT::None, nullptr},
    {26, "CharInputState", ClassFieldsT::None, nullptr},
    {27, "TelescopeFaceState", ClassFieldsT::None, nullptr},
    {28, "BatteryState", ClassFieldsT::None, nullptr},
    {29, "MorePgState", ClassFieldsT::None, nullptr},
    {30, "ProgressBar", ClassFieldsT::None, nullptr},
    {31, "AngleCountState", ClassFieldsT::None, nullptr},
    {32, "Numeric", ClassFieldsT::Width, nullptr},
    {33, "BusyState", ClassFieldsT::None, nullptr},
    {34, "Title", ClassFieldsT::Text, "title"},
    {35, "LengthDifference", ClassFieldsT::None, nullptr},
    {36, "HeightParameter", ClassFieldsT::None, nullptr},
    {37, "AutoNumButton", ClassFieldsT::TextNumber, "caption"},
    {38, "CompensatorState", ClassFieldsT::None, nullptr},
    {39, "VAngleState", ClassFieldsT::None, nullptr},
    {41, "LaserPointer", ClassFieldsT::None, nullptr},
    {42, "Softkeys", ClassFieldsT::Softkeys, nullptr},
    {43, "SoftkeysNoNumPad", ClassFieldsT::Softkeys, nullptr},
    {44, "SoftkeysNumPad", ClassFieldsT::Softkeys, nullptr},
    {45, "SlopeDistSymb", ClassFieldsT::None, nullptr},
    {46, "HorDistSymb", ClassFieldsT::None, nullptr},
    {47, "HgtDiffSymb", ClassFieldsT::None, nullptr},
    {48, "SetOutPosition", ClassFieldsT::None, nullptr},
    {49, "ReflectorPosition", ClassFieldsT::None, nullptr},
    {50, "OffsetState", ClassFieldsT::None, nullptr},
    {51, "AutoNumText", ClassFieldsT::TextNumber, "text"},
    {52, "Polygonal", ClassFieldsT::None, nullptr},
    {53, "Percent", ClassFieldsT::None, nullptr},
    {54, "DeviceState", ClassFieldsT::None, nullptr},
    {55, "PrismTypeState", ClassFieldsT::None, nullptr},
    {57, "QuickCodeState", ClassFieldsT::None, nullptr},
    {58, "TimeState", ClassFieldsT::None, nullptr},
    {59, "TitleString", ClassFieldsT::Width, nullptr},
    {61, "CompensatorAndFaceState", ClassFieldsT::None, nullptr},
    {62, "Plummet", ClassFieldsT::None, nullptr},
    {63, "StakeoutGraph", ClassFieldsT::None, nullptr},
    {64, "RefLineGraph", ClassFieldsT::None, nullptr},
    {65, "RefArcGraph", ClassFieldsT::None, nullptr},
    {66, "SpiralGraph", ClassFieldsT::None, nullptr},
    {67, "Construction", ClassFieldsT::None, nullptr},
};

// The parser's message for an unknown face spells out these four aliases, so a new row needs that
// message extended too.
constexpr FaceT FACES[] = {
    {"mono", "DejaVuSansMono.ttf", 1},
    {"mono-bold", "DejaVuSansMono-Bold.ttf", 2},
    {"sans", "DejaVuSans.ttf", 3},
    {"sans-bold", "DejaVuSans-Bold.ttf", 4},
};
} // namespace

// Gives null for the gaps in the codes and also for TYPE_DIALOG and TYPE_PAGE, which are not leaf
// kinds.
const WidgetKindT* findKindByType(std::uint16_t type)
{
    for (const WidgetKindT& kind : KINDS) {
        if (kind.type == type)
            return &kind;
    }
    return nullptr;
}

// The match is case-sensitive, and must stay so: "Text" is a widget while "text" is the statement
// that defines a text.
const WidgetKindT* findKindByName(const std::string& name)
{
    for (const WidgetKindT& kind : KINDS) {
        if (name == kind.name)
            return &kind;
    }
    return nullptr;
}

// Compares the alias, not the file name: "sans" finds a row, "DejaVuSans.ttf" gives null.
const FaceT* findFaceByAlias(const std::string& alias)
{
    for (const FaceT& face : FACES) {
        if (alias == face.alias)
            return &face;
    }
    return nullptr;
}

// The codes run from 1 to 4, so a zero word yields null rather than a face.
const FaceT* findFaceByCode(std::uint16_t code)
{
    for (const FaceT& face : FACES) {
        if (face.code == code)
            return &face;
    }
    return nullptr;
}
