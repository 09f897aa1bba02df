#pragma once
// The content of one language file as laytool sees it, whether parsed from
// the readable sources or read back from a ".lay" file.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// What follows the common record header and the three leaf bytes.
enum class ClassFieldsT
{
    None,
    Width,      // u16 width
    Text,       // u16 text id
    WidthText,  // u16 width, u16 text id
    TextNumber, // u16 text id, u8 number
    Softkeys,   // u16 last level, per level: u16 count, count x (u16 text id, u16 softkey id)
};

struct WidgetKindT
{
    std::uint16_t type;
    const char* name;
    ClassFieldsT fields;
    const char* textKey; // source key of the text id field
};

// Every leaf type the layout format knows, by its layout code.
const WidgetKindT* findKindByType(std::uint16_t type);
const WidgetKindT* findKindByName(const std::string& name);

constexpr std::uint16_t TYPE_DIALOG = 3;
constexpr std::uint16_t TYPE_PAGE = 4;

struct SourcePlaceT
{
    std::string file;
    int line = 0;
};

struct RecordT
{
    std::uint16_t type = 0;
    std::int16_t adget = 2;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::uint8_t flag = 0;
    std::int16_t styleOrCaption = 0; // dialog title style, page caption id
    std::uint8_t enter = 0;
    std::uint8_t arrow = 0;
    std::uint8_t stay = 0;
    std::uint16_t width = 0;
    std::int16_t text = -1;
    std::uint8_t number = 0;
    std::vector<std::vector<std::pair<std::int16_t, std::int16_t>>> levels;
    SourcePlaceT place;
};

struct PageT
{
    RecordT record;
    std::vector<RecordT> leaves;
};

struct DialogT
{
    std::int16_t id = 0;
    RecordT record;
    std::vector<PageT> pages;
};

enum class DisplayT
{
    Mono = 3,   // root key of the monochrome fonts
    Colour = 4, // root key of the colour fonts
};

struct FontSpecT
{
    std::int16_t key = 0;
    DisplayT display = DisplayT::Mono;
    std::string name;  // 8-bit (Windows-1252), at most 20 bytes
    std::string face;  // face alias
    int pixelSize = 0;
    int cellWidth = 0;
    int cellHeight = 0;
    std::vector<std::uint32_t> codes; // ascending, unique
    bool dense = false;
    std::uint16_t attribute = 0;
    SourcePlaceT place;
};

struct LanguageT
{
    std::optional<std::string> name;     // 8-bit (Windows-1252)
    std::optional<std::string> firmware; // "a.b.c.d"
    std::optional<std::string> version;  // "a.b"
    std::map<std::int16_t, std::u16string> texts;
    std::map<std::int16_t, SourcePlaceT> textPlaces;
    std::vector<FontSpecT> fonts;
    std::map<std::int16_t, DialogT> dialogs;
};

// Face aliases of the font lines and the code stored for them in the font
// item's first unused header word (the second holds the pixel size), so
// that a dump names the recipe that built the font.
struct FaceT
{
    const char* alias;
    const char* file;
    std::uint16_t code;
};
const FaceT* findFaceByAlias(const std::string& alias);
const FaceT* findFaceByCode(std::uint16_t code);
