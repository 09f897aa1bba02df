/*
 * Finds package files in a folder, reads their headers and turns the usable ones into list
 * entries. packageFiles yields paths that fit an entry; makeEntry takes one path, reads its
 * headers, checks them against the device's properties and only then writes the entry. Nothing is
 * kept between calls.
 */
#include "app/upload/FwuPackageScan.h"

#include <cstring>

#include "app/framework/DevFacade.h"
#include "devices/Loader/LDR/LoaderManagerIC.h"
#include "platform/FileSystem.h"
#include "platform/FindFileC.h"

namespace
{
constexpr unsigned FWUSCAN_PROPERTY_383 = 203;
constexpr unsigned FWUSCAN_PROPERTY_376_A = 210;
constexpr unsigned FWUSCAN_PROPERTY_376_B = 219;
constexpr std::uint16_t FWUSCAN_ID_383 = 383;
constexpr std::uint16_t FWUSCAN_ID_376 = 376;
constexpr std::size_t FWUSCAN_NARROW_PATH = 520;
} // namespace

namespace fwu
{
std::u16string uploadFolder()
{
    const char16_t* path = devGetKeyFilePath();
    return path != nullptr ? std::u16string(path) : std::u16string(u"\\Hard Disk\\System");
}

std::vector<std::u16string> packageFiles(const std::u16string& folder)
{
    std::vector<std::u16string> files;
    plat::FindFileC find;
    plat::FindDataT data;
    // A failed search and a folder without a match both give an empty list.
    if (find.findFirst(folder + u"\\*.fw", data) != plat::Rc::Ok)
        return files;
    do
    {
        // In a do-while, continue goes to the findNext condition, so a skipped item still moves
        // the search on.
        if ((data.attributes & (plat::FA_DIRECTORY | plat::FA_REPARSE_POINT)) != 0)
            continue;
        std::u16string path = folder + u"\\" + data.name;
        // A path of 255 units fits with its null; one of 256 is dropped, since a cut path would
        // name another file.
        if (path.size() < LanguageEntryT::TEXT_UNITS)
            files.push_back(std::move(path));
    } while (find.findNext(data) == plat::Rc::Ok);
    find.close();
    return files;
}

bool readHeaders(const std::u16string& path, LDR::LogObjHdrT& header, std::vector<LDR::CommonPhyHdrT>& objects)
{
    char narrow[FWUSCAN_NARROW_PATH] = {};
    if (!devWCharToAscii(path.c_str(), narrow, sizeof narrow))
        return false;
    objects.clear();
    return devGetHeaderData(narrow, header, objects) == 0;
}

bool isUsablePackage(const LDR::LogObjHdrT& header)
{
    if (header.usObjType == FWUSCAN_ID_383)
        return devHasProperty(static_cast<CSV::SensorTypePropertyT>(FWUSCAN_PROPERTY_383));
    if (header.usObjType == FWUSCAN_ID_376)
        return devHasProperty(static_cast<CSV::SensorTypePropertyT>(FWUSCAN_PROPERTY_376_A)) ||
               devHasProperty(static_cast<CSV::SensorTypePropertyT>(FWUSCAN_PROPERTY_376_B));
    return false;
}

void copyText(char16_t (&to)[LanguageEntryT::TEXT_UNITS], const std::u16string& from)
{
    // Of 300 units 255 are copied and the null lands at index 255; 10 units are copied whole.
    const std::size_t n = from.size() < LanguageEntryT::TEXT_UNITS ? from.size() : LanguageEntryT::TEXT_UNITS - 1;
    std::memcpy(to, from.data(), n * sizeof(char16_t));
    to[n] = 0;
}

bool makeEntry(const std::u16string& path, LanguageEntryT& entry)
{
    LDR::LogObjHdrT header;
    std::vector<LDR::CommonPhyHdrT> objects;
    if (!readHeaders(path, header, objects) || !isUsablePackage(header))
        return false;
    // Reached only for a usable package, so on false the caller's entry is unchanged; the reset
    // clears both flags.
    entry = LanguageEntryT();
    if (!objects.empty())
    {
        char16_t wide[LDR::NAME_CAPACITY + 1] = {};
        // When the conversion fails, each byte is widened alone; the unsigned cast turns 0xE9 into
        // 0x00E9, not a sign-extended 0xFFE9.
        if (!devAsciiToWChar(wide, objects.front().szName, LDR::NAME_CAPACITY))
            for (unsigned i = 0; i < LDR::NAME_CAPACITY && objects.front().szName[i] != 0; ++i)
                wide[i] = static_cast<unsigned char>(objects.front().szName[i]);
        copyText(entry.displayName, std::u16string(wide));
    }
    copyText(entry.path, path);
    return true;
}
} // namespace fwu
