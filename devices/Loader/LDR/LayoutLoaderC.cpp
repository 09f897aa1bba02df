/*
 * Installs a language layout file on the internal memory. startLoader checks the name and the free
 * space before it reads the body, writes the body to a temporary file, moves that to its final
 * name and then stores the layout name through DataFlashMgr. The free space comes from the disk or
 * from a replaceable query, which a mutex guards.
 */
#include "devices/Loader/LDR/LayoutLoaderC.h"

#include "devices/SPLMgr/DataFlashMgr.h"
#include "platform/DebugOutput.h"
#include "platform/FileC.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

#include <cstring>
#include <mutex>

namespace
{
const char* const LAYOUT_SOURCE = "LDR_SUB_LayoutLoader";
#define LAYOUT_TRACE(...) plat::debugOutput("devices/Loader/LDR/LayoutLoaderC.cpp", "LDR", __VA_ARGS__)

std::mutex s_layoutOverrideMutex;
LayoutLoaderC::FreeSpaceT s_layoutFreeSpace;

bool layoutFreeSpace(uint64_t& freeBytes)
{
    {
        // The lock is held while the override runs, so the override must not call
        // setFreeSpaceOverride: the mutex is not recursive. The disk query below runs without the
        // lock.
        std::lock_guard<std::mutex> lock(s_layoutOverrideMutex);
        if (s_layoutFreeSpace)
            return s_layoutFreeSpace(freeBytes);
    }
    uint64_t total = 0;
    return plat::getDiskSpace(u"\\Internal Memory", freeBytes, total) == plat::Rc::Ok;
}
} // namespace

void LayoutLoaderC::setFreeSpaceOverride(FreeSpaceT query)
{
    std::lock_guard<std::mutex> lock(s_layoutOverrideMutex);
    s_layoutFreeSpace = std::move(query);
}

// Dots and backslashes are not in the list, so a name can neither leave the folder nor bring its
// own extension: "en-US" passes, "..\x" fails at its first character.
bool LayoutLoaderC::validName(const char* name)
{
    const size_t n = std::strlen(name);
    if (n == 0 || n > 32)
        return false;
    for (size_t i = 0; i < n; ++i)
    {
        const char c = name[i];
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                        c == '-' || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

short LayoutLoaderC::startLoader(const uint8_t*& cursor, const uint8_t* end)
{
    short rc = SubLoaderC::startLoader(cursor, end);
    if (rc != LDR::RC_OK)
        return rc;
    // The name comes from the package and becomes part of a path: only a
    // language name may, so the file stays in the system folder.
    if (!validName(m_CommonPhyHdr.szName))
    {
        LAYOUT_TRACE("Layout name refused\n");
        return LDR::RC_NA;
    }
    const std::u16string base = u"\\Internal Memory\\System\\Korvex_" + plat::ansiToWide(m_CommonPhyHdr.szName);
    const std::u16string temporary = base + u".~ay";
    const std::u16string final = base + u".lay";
    uint64_t available = 0;
    if (!layoutFreeSpace(available))
    {
        LAYOUT_TRACE("Fail:%s, %d\n", LAYOUT_SOURCE, __LINE__);
        return LDR::RC_NA;
    }
    // A body of 1,000,000 bytes needs 1,512,000 free bytes, and exactly that much is enough. The
    // 64-bit sum cannot wrap for a length near the 32-bit limit.
    if (available < uint64_t(m_CommonPhyHdr.ulBodyLength) + SPARE_BYTES)
    {
        LAYOUT_TRACE("Not enough free space on internal memory for temporary layout file!\n");
        return LDR::RC_NA;
    }
    std::vector<uint8_t> body;
    rc = readBody(body);
    if (rc != LDR::RC_OK)
        return rc;
    plat::FileC out;
    if (out.open(temporary, plat::FileAccessT::Write, plat::FileCreateT::CreateAlways) != plat::Rc::Ok)
    {
        LAYOUT_TRACE("Loader could not open layout file for writing: %s\n", plat::wideToAnsi(temporary).c_str());
        return LDR::RC_NA;
    }
    const bool written = body.empty() || out.write(body.data(), body.size()) == plat::Rc::Ok;
    // The file is closed even after a failed write, so that it can be deleted, and a failed close
    // counts as a failed write because data may reach the disk only then.
    const bool closed = out.close() == plat::Rc::Ok;
    if (!written || !closed)
    {
        LAYOUT_TRACE("Loader could not write to layout file\n");
        plat::deleteFile(temporary);
        return LDR::RC_NA;
    }
    // The old layout goes only now, when the new one is completely written and closed, so a failed
    // write leaves it in place. The result is not checked: on a first installation there is
    // nothing to delete.
    plat::deleteFile(final);
    if (plat::moveFile(temporary, final) != plat::Rc::Ok)
    {
        LAYOUT_TRACE("Loader could not move layout file!\n");
        return LDR::RC_NA;
    }
    // Stored last, so the name is recorded only for a file that is in place. The length leaves out
    // the terminating zero.
    DataFlashMgr::getInstance()->writeLayoutName(reinterpret_cast<const uint8_t*>(m_CommonPhyHdr.szName),
                                                 uint32_t(std::strlen(m_CommonPhyHdr.szName)));
    LAYOUT_TRACE("Loader finished layout file update successful!\n");
    return LDR::RC_OK;
}
