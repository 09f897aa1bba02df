/*
 * Fills the shared file list with firmware packages instead of the folder being browsed. Names and
 * attributes are checked first, because reading the headers means opening each file. An entry is
 * added once its headers can be read, its object type matches and the device has the list
 * property. Paging, selection and the softkeys stay with the base class, which calls fillList
 * whenever the list has to be read again.
 */
#include "app/data/files/FileManagerFirmwareDlgC.h"

#include <cstdio>
#include <vector>

#include "app/data/files/FileNameRules.h"
#include "app/data/files/FileListC.h"
#include "app/framework/DevFacade.h"
#include "app/upload/FwuPackageScan.h"
#include "devices/Loader/LDR/LoaderManagerIC.h"
#include "platform/FindFileC.h"
#include "platform/FileSystem.h"

namespace
{
std::u16string widen(const char* text)
{
    std::u16string out;
    // The cast keeps bytes above 0x7F from turning negative and widening to 0xFFxx.
    for (const char* p = text; *p != 0; ++p)
        out.push_back(static_cast<unsigned char>(*p));
    return out;
}
} // namespace

FileManagerFirmwareDlgC::FileManagerFirmwareDlgC() : FileManagerMainDlgC(DIALOG_ID, 1)
{}

FileManagerFirmwareDlgC::~FileManagerFirmwareDlgC() = default;

void FileManagerFirmwareDlgC::fillList()
{
    FileListC* files = list();
    if (files == nullptr)
        return;
    files->clear();
    const char16_t* keyPath = devGetKeyFilePath();
    const std::u16string folder = keyPath != nullptr ? keyPath : u"\\Hard Disk\\System";
    // Deleting builds its path from the list's path, so this must name the folder scanned here.
    files->setPath(folder.c_str());
    const TimeFormatT times = timeFormat();
    plat::FindFileC find;
    plat::FindDataT data;
    for (plat::Rc rc = find.findFirst(folder + u"\\*.fw", data); rc == plat::Rc::Ok; rc = find.findNext(data))
    {
        const std::u16string& name = data.name;
        if (name == u"." || name.rfind(u"..", 0) == 0)
            continue;
        // Nothing on the stick is followed through a link.
        if ((data.attributes & (plat::FA_REPARSE_POINT | plat::FA_DIRECTORY)) != 0 || !isListableName(name) ||
            name.size() > FILE_NAME_MAX)
            continue;
        FileEntryT entry;
        entry.kind = FILE_ENTRY_FILE;
        const float kib = static_cast<float>(static_cast<std::uint32_t>(data.size)) * (1.0f / 1024.0f);
        char text[32] = {};
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(kib));
        setText(entry.size, decorate(widen(text), getCharWidth(), false));
        setText(entry.name, name);
        setEntryTimes(entry, data.lastWriteTime, times, getCharWidth());
        LDR::LogObjHdrT header;
        std::vector<LDR::CommonPhyHdrT> objects;
        if (!fwu::readHeaders(folder + u"\\" + name, header, objects))
            continue;
        // The sub version has at least two digits: main 4 with sub 5 shows as "4.05".
        std::snprintf(text, sizeof text, "%d.%.2d", header.usVersionMain, header.usVersionSub);
        setText(entry.extra, decorate(widen(text), getCharWidth(), false));
        if (devHasProperty(static_cast<CSV::SensorTypePropertyT>(FIRMWARE_LIST_PROPERTY)) &&
            header.usObjType == FIRMWARE_OBJECT_TYPE)
            files->addEntry(entry);
    }
    if (files->getCount() > 1)
        files->sort();
}
