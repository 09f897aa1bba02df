/*
 * Shared steps for the concrete loaders: parse the header through the base, read the body from the
 * loader file, and compare or record versions. They work on m_CommonPhyHdr, so startLoader must
 * succeed before readBody, installedEqual or recordVersion is called.
 */
#include "devices/Loader/LDR/SubLoaderC.h"

#include "devices/SystemUtility/SystemUtilityC.h"
#include "platform/FileC.h"
#include "platform/Text.h"

short SubLoaderC::startLoader(const uint8_t*& cursor, const uint8_t* end)
{
    return BaseLoaderC::startLoader(cursor, end);
}

FwVersionT SubLoaderC::versionOf(const LDR::CommonPhyHdrT& header)
{
    FwVersionT v;
    v.main = short(header.usVersionMain);
    v.sub = short(header.usVersionSub);
    // A build info of 0x0003012C gives special 3 and build 300.
    v.special = short((header.ulBuildInfo >> 16) & 0x7);
    v.build = short(header.ulBuildInfo & 0xFFF);
    v.day = header.ucDay;
    v.month = header.ucMonth;
    v.year = short(header.usYear);
    return v;
}

bool SubLoaderC::sameVersion(const FwVersionT& a, const FwVersionT& b)
{
    // The masks match the widths versionOf keeps, so higher bits in an installed version do not
    // make it differ.
    return a.main == b.main && a.sub == b.sub && (a.build & 0xFFF) == (b.build & 0xFFF) &&
           (a.special & 0x7) == (b.special & 0x7);
}

short SubLoaderC::readBody(std::vector<uint8_t>& body, uint32_t padTo) const
{
    plat::FileC file;
    if (file.open(plat::ansiToWide(m_file), plat::FileAccessT::Read, plat::FileCreateT::OpenExisting) != plat::Rc::Ok)
        return LDR::RC_NA;
    const uint32_t length = m_CommonPhyHdr.ulBodyLength;
    // Rounds up: length 10 with padTo 4 gives 13 / 4 * 4 = 12.
    const uint32_t padded = padTo > 1 ? (length + padTo - 1) / padTo * padTo : length;
    body.assign(padded, 0xFF); // erased flash: the fill of a rounded-up last chunk
    if (file.seek(m_CommonPhyHdr.ulBodyOffset, plat::FileSeekT::Begin) != plat::Rc::Ok)
        return LDR::RC_FATAL;
    size_t got = 0;
    // An empty body skips the read and succeeds.
    if (length > 0 && (file.read(body.data(), length, got) != plat::Rc::Ok || got != length))
        return LDR::RC_FATAL;
    return LDR::RC_OK;
}

bool SubLoaderC::installedEqual(short slot) const
{
    FwVersionT installed;
    // A slot that cannot be read counts as different, so the load goes ahead.
    return SystemUtilityC::getInstance()->getVersion(slot, installed) == 0 &&
           sameVersion(installed, versionOf(m_CommonPhyHdr));
}

short SubLoaderC::recordVersion(short slot) const
{
    return SystemUtilityC::getInstance()->setVersion(slot, versionOf(m_CommonPhyHdr));
}
