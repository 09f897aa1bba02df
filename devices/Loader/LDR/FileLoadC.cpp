/*
 * Uploads one loader file: it opens the file, reads its logical header and the physical headers
 * behind it, checks the header and body CRCs and then offers the physical objects to the manager
 * in file order. startUpload drives this through setSource and upload, and upload hands a body
 * that still has to be sent to streamBody. m_rawPhyHdrs and m_phyHdrs run in step by index: the
 * raw bytes go to the manager, the parsed form steers the upload. m_fileSize, set while the
 * headers are read, bounds the lengths and offsets taken from the file.
 */
#include "devices/Loader/LDR/FileLoadC.h"

#include "devices/Loader/LDR/LdrCrc16.h"
#include "devices/Loader/LDR/LdrHeaderCodec.h"
#include "devices/Loader/LDR/LoaderIC.h"
#include "devices/Loader/LDR/LoaderManagerC.h"
#include "devices/SPLMgr/PoolCrc.h"
#include "platform/DebugOutput.h"
#include "platform/Text.h"
#include "platform/ThreadC.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace LDR
{
namespace
{
const char* const FILELOAD_SOURCE = "devices/Loader/LDR/FileLoadC.cpp";
// The check runs at the lowest priority, so the instrument stays responsive.
constexpr int LDR_CRC_PRIORITY = 255;

#define LDR_TRACE(...) plat::debugOutput(FILELOAD_SOURCE, "LDR", __VA_ARGS__)

// A length read from the file that does not fit it refuses the header.
short ldrLengthFault(int line)
{
    plat::debugOutput(FILELOAD_SOURCE, "LDR", "Fail:%s, %d\n", FILELOAD_SOURCE, line);
    return RC_READ_FAILED;
}

// Memory for a header: 4 when it cannot be had.
short ldrAllocate(std::vector<uint8_t>& bytes, size_t size)
{
    // Turns the exception into a code, so the callers handle a lack of memory like a failed read.
    // The sizes passed come from 16-bit length fields, so at most 65,535 bytes are asked for.
    try
    {
        bytes.assign(size, 0);
    }
    catch (const std::bad_alloc&)
    {
        return RC_FATAL;
    }
    return RC_OK;
}

// A read that succeeds with fewer bytes than asked counts as a failure too, so no caller parses a
// buffer that is only partly filled.
bool ldrReadExactly(plat::FileC& stream, void* to, size_t size)
{
    size_t got = 0;
    return stream.read(to, size, got) == plat::Rc::Ok && got == size;
}

// Restores the calling thread's priority when the check ends.
class LdrPriorityGuardT
{
public:
    explicit LdrPriorityGuardT(int priority) : m_previous(plat::ThreadC::currentPriority())
    {
        plat::ThreadC::setCurrentPriority(priority);
    }
    ~LdrPriorityGuardT() { plat::ThreadC::setCurrentPriority(m_previous); }
    // A copy would restore the priority a second time, and possibly while the check still runs.
    LdrPriorityGuardT(const LdrPriorityGuardT&) = delete;
    LdrPriorityGuardT& operator=(const LdrPriorityGuardT&) = delete;

private:
    int m_previous;
};
} // namespace

bool FileLoadC::openStream()
{
    // 255 characters are still accepted; a longer path is not tried and ends in setSource as
    // RC_OPEN_FAILED.
    if (m_path.size() > PATH_MAX_CHARS)
        return false;
    return m_stream.open(plat::ansiToWide(m_path), plat::FileAccessT::Read, plat::FileCreateT::OpenExisting) ==
           plat::Rc::Ok;
}

// The raw headers must be read before setPhysicalObjectInfo can parse them. After success the
// stream stays open for the bodies; after a failure it is closed and the header buffers are empty.
short FileLoadC::setSource(const char* path)
{
    LDR_TRACE("Loading logical object: %s", path != nullptr ? path : "");
    // A second use of the object first drops the stream and the headers of the previous file.
    release();
    m_path = path != nullptr ? path : "";
    if (!openStream())
    {
        LDR_TRACE("FileLoadC::setSource / OPEN_LOG_OBJ_FAIL nFail:%d", RC_OPEN_FAILED);
        return RC_OPEN_FAILED;
    }
    short rc = readLogObjHeaders(m_stream);
    if (rc != RC_OK)
    {
        LDR_TRACE("FileLoadC::setSource / readLogObjHeaders lError:%d)", rc);
        release();
        return rc;
    }
    rc = setPhysicalObjectInfo();
    if (rc != RC_OK)
    {
        LDR_TRACE("FileLoadC::setSource / setPhysicalObjectInfo lError:%d)", rc);
        release();
    }
    return rc;
}

short FileLoadC::readLogObjHeaders(plat::FileC& stream)
{
    m_rawPhyHdrs.clear();
    m_phyHdrs.clear();
    if (stream.size(m_fileSize) != plat::Rc::Ok || stream.seek(0, plat::FileSeekT::Begin) != plat::Rc::Ok)
        return RC_READ_FAILED;
    uint8_t lengthBytes[2];
    if (!ldrReadExactly(stream, lengthBytes, sizeof lengthBytes))
        return RC_READ_FAILED;
    const uint16_t logLength = getLe16(lengthBytes);
    // The bounds come before the allocation: a shorter header could not hold its fixed fields, a
    // longer one would leave the file.
    if (logLength < LOG_HEADER_MIN || logLength > m_fileSize)
        return ldrLengthFault(__LINE__);
    short rc = ldrAllocate(m_rawLogHdr, logLength);
    if (rc != RC_OK)
        return rc;
    // The length field belongs to the header, so the read starts again at offset 0 and the raw
    // copy is complete for the parser.
    if (stream.seek(0, plat::FileSeekT::Begin) != plat::Rc::Ok || !ldrReadExactly(stream, m_rawLogHdr.data(), logLength))
        return RC_READ_FAILED;
    m_logHdr = LogObjHdrT{};
    const uint8_t* cursor = m_rawLogHdr.data();
    rc = parseLogObjHdr(cursor, m_rawLogHdr.data() + m_rawLogHdr.size(), m_logHdr);
    if (rc != RC_OK)
        return rc;

    // The physical headers follow back to back; each has at least its fixed
    // fields, so the count cannot promise more than the rest of the file holds.
    uint64_t at = logLength;
    // logLength was checked above, so the subtraction cannot wrap. A file of 1,000 bytes with a
    // logical header of 50 leaves 950: 23 physical headers need at least 920 and pass, 24 need 960
    // and are refused.
    if (uint64_t(m_logHdr.usNumPhyObj) * PHY_HEADER_MIN > m_fileSize - at)
        return ldrLengthFault(__LINE__);
    // With the room reserved, emplace_back in the loop does not reallocate, and the header bytes
    // themselves go through ldrAllocate.
    try
    {
        m_rawPhyHdrs.reserve(m_logHdr.usNumPhyObj);
    }
    catch (const std::bad_alloc&)
    {
        return RC_FATAL;
    }
    for (unsigned i = 0; i < m_logHdr.usNumPhyObj; ++i)
    {
        if (!ldrReadExactly(stream, lengthBytes, sizeof lengthBytes))
            return RC_READ_FAILED;
        const uint16_t length = getLe16(lengthBytes);
        if (length < PHY_HEADER_MIN || length > m_fileSize - at)
            return ldrLengthFault(__LINE__);
        m_rawPhyHdrs.emplace_back();
        rc = ldrAllocate(m_rawPhyHdrs.back(), length);
        if (rc != RC_OK)
            return rc;
        // Steps back over the two length bytes just read, because the raw header includes them.
        if (stream.seek(-2, plat::FileSeekT::Current) != plat::Rc::Ok ||
            !ldrReadExactly(stream, m_rawPhyHdrs.back().data(), length))
            return RC_READ_FAILED;
        // Keeps at on the stream position; the length check above holds it at or below m_fileSize,
        // on which the next subtraction relies.
        at += length;
    }
    return RC_OK;
}

// Needs m_rawPhyHdrs and m_fileSize from readLogObjHeaders. Entry i is parsed from raw header i,
// so both lists have the same length and order.
short FileLoadC::setPhysicalObjectInfo()
{
    m_phyHdrs.clear();
    try
    {
        m_phyHdrs.resize(m_rawPhyHdrs.size());
    }
    catch (const std::bad_alloc&)
    {
        return RC_FATAL;
    }
    for (size_t i = 0; i < m_rawPhyHdrs.size(); ++i)
    {
        short rc = getPhyHeader(i, m_phyHdrs[i]);
        if (rc != RC_OK)
            return rc;
        // A body that leaves the file would have the loaders read past its end.
        const CommonPhyHdrT& h = m_phyHdrs[i];
        // The sum is formed in 64 bits: offset 0xFFFFFFFF plus length 2 would wrap to 1 in 32 bits
        // and pass. A body that ends exactly at the end of the file is accepted.
        if (uint64_t(h.ulBodyOffset) + h.ulBodyLength > m_fileSize)
            return ldrLengthFault(__LINE__);
    }
    return RC_OK;
}

short FileLoadC::getPhyHeader(size_t n, CommonPhyHdrT& header) const
{
    if (n >= m_rawPhyHdrs.size())
        return RC_NA;
    const std::vector<uint8_t>& raw = m_rawPhyHdrs[n];
    const uint8_t* cursor = raw.data();
    // Clears what an earlier call left, so a parse that stops early does not mix two headers.
    header = CommonPhyHdrT{};
    return parseCommonPhyHdr(cursor, raw.data() + raw.size(), header);
}

short FileLoadC::checkCrc()
{
    LdrPriorityGuardT lowest(LDR_CRC_PRIORITY);
    uint16_t crc = 0;
    // The place of the CRC field depends on the name: with 5 characters it is 21 + 5 = 26, and
    // bytes 26 and 27 count as zero. This pass moves m_stream, so a later reader has to seek
    // first.
    if (!crc16Stream(m_stream, m_logHdr.usHdrLength, uint32_t(hdrCrcOffset(m_logHdr.ucNameLength)), crc) ||
        crc != m_logHdr.usHdrCrc)
        return RC_HEADER;
    // The logical body starts right behind the logical header, so the header length is the number
    // of bytes to skip. The file is opened a second time for this, apart from m_stream.
    if (crc16File(plat::ansiToWide(m_path), m_logHdr.usHdrLength, m_logHdr.ulBodyLength, crc) != RC_OK ||
        crc != m_logHdr.usBodyCrc)
        return RC_FATAL;
    return RC_OK;
}

// Clearing alone would keep the capacity, so shrink_to_fit asks for the memory back. m_logHdr,
// m_path and m_fileSize keep their values.
void FileLoadC::release()
{
    m_stream.close();
    m_rawLogHdr.clear();
    m_rawLogHdr.shrink_to_fit();
    m_rawPhyHdrs.clear();
    m_rawPhyHdrs.shrink_to_fit();
    m_phyHdrs.clear();
    m_phyHdrs.shrink_to_fit();
}

short FileLoadC::startUpload(const char* path, LoaderManagerC& manager)
{
    short rc = setSource(path);
    if (rc != RC_OK)
    {
        LDR_TRACE("LDR::FileLoadC::startUpload / setSource lError:%d", rc);
        release();
        return rc;
    }
    // An operating system image of main version 2 or lower refuses the whole file, whatever its
    // sub version: 2.99 is refused, 3.0 passes. This happens before the manager is called, so
    // there is nothing to abort. Another logical type is left to upload, which answers RC_HEADER.
    if (m_logHdr.usObjType == LOGICAL_TYPE)
    {
        for (const CommonPhyHdrT& h : m_phyHdrs)
        {
            if (h.usObjType == OS_IMAGE_TYPE && h.usVersionMain <= 2)
            {
                LDR_TRACE("NK version is under 3.00, return RC_NA\r\n");
                release();
                return RC_NA;
            }
        }
    }
    rc = upload(manager);
    if (rc != RC_OK)
        LDR_TRACE("LDR::FileLoadC::startUpload / startUpload lError:%d", rc);
    return rc;
}

short FileLoadC::upload(LoaderManagerC& manager)
{
    if (!m_stream.isOpen())
    {
        LDR_TRACE("Failed to open logical file");
        return RC_OPEN_FAILED;
    }
    if (m_logHdr.usObjType != LOGICAL_TYPE)
    {
        LDR_TRACE("Error on check of logical object type!");
        release();
        return RC_HEADER;
    }
    LDR_TRACE("Start CRC check of logical object file");
    short rc = checkCrc();
    if (rc != RC_OK)
    {
        LDR_TRACE("Error on CRC check of logical object file!");
        release();
        return rc;
    }
    LDR_TRACE("Finished CRC check of logical object file successful");
    // Up to here a failure needs only release. Once this call has succeeded, an error that ends
    // the upload must also call abortUpload.
    rc = manager.startUpload(2);
    if (rc != RC_OK)
    {
        release();
        LDR_TRACE("Error in startUpload() = %d", rc);
        return rc;
    }
    for (size_t i = 0; i < m_phyHdrs.size(); ++i)
    {
        const CommonPhyHdrT& header = m_phyHdrs[i];
        LDR_TRACE("Loading physical object type: %ld\n", long(header.usObjType));
        rc = manager.startLoader(m_rawPhyHdrs[i].data(), m_rawPhyHdrs[i].size());
        // This result and the next two skip only the current object; the loop goes on with the
        // following one, and the upload can still end with RC_OK.
        if (rc == RC_LOADED)
        {
            LDR_TRACE("Object is already loaded!\n");
            continue;
        }
        if (rc == RC_UNKNOWN)
        {
            LDR_TRACE("Unknown object!\n");
            continue;
        }
        if (rc == RC_ABORTED)
        {
            LDR_TRACE("Aborted!\n");
            continue;
        }
        if (rc != RC_OK)
        {
            manager.abortUpload();
            release();
            LDR_TRACE("Error in startLoader() = %d", rc);
            return rc;
        }
        // The manager already counts this object as loaded, so its body is not streamed.
        if (manager.isPhyObjLoaded() == 1)
            continue;
        // On failure streamBody has already aborted the upload and released the file, so the code
        // is passed on as it is.
        rc = streamBody(header, manager);
        if (rc != RC_OK)
            return rc;
    }
    rc = manager.finishUpload();
    if (rc != RC_OK)
    {
        manager.abortUpload();
        release();
        LDR_TRACE("Error in finishUpload() = %d", rc);
        return rc;
    }
    LDR_TRACE("Load of logical object completed\n");
    return RC_OK;
}

// header refers into m_phyHdrs, which release empties, so nothing may read it after a release. The
// blocks are numbered from 1, and an empty body sends none but still reaches finishPhyObjLoad.
short FileLoadC::streamBody(const CommonPhyHdrT& header, LoaderManagerC& manager)
{
    LDR_TRACE("Loading physical object: %s\n__________\n", header.szName);
    auto fail = [&](short code) {
        manager.abortUpload();
        release();
        return code;
    };
    if (m_stream.seek(header.ulBodyOffset, plat::FileSeekT::Begin) != plat::Rc::Ok)
        return fail(RC_READ_FAILED);
    uint8_t block[BODY_BLOCK];
    uint32_t sent = 0;
    uint32_t tenths = 0;
    for (uint32_t number = 1; sent < header.ulBodyLength; ++number)
    {
        const uint32_t length = std::min<uint32_t>(BODY_BLOCK, header.ulBodyLength - sent);
        if (!ldrReadExactly(m_stream, block, length))
            return fail(RC_READ_FAILED);
        short rc = manager.loadPhyObjData(block, length, number);
        if (rc != RC_OK)
            return fail(rc);
        sent += length;
        // One mark is traced per block that reaches a new tenth, not one per tenth: a body of
        // 5,000 bytes goes out as 2,048, 2,048 and 904, giving 4, 8 and 10, so three marks. The
        // product is 64 bits wide because sent * 10 can exceed 32 bits.
        const uint32_t now = uint32_t(uint64_t(sent) * 10 / header.ulBodyLength);
        if (now > tenths)
        {
            tenths = now;
            LDR_TRACE("#");
        }
    }
    LDR_TRACE("\n");
    short rc = manager.finishPhyObjLoad();
    if (rc != RC_OK)
    {
        manager.abortUpload();
        release();
        LDR_TRACE("Error in finishPhyObjLoad() = %d", rc);
        return rc;
    }
    LDR_TRACE("Load of physical object completed: %s\n", header.szName);
    return RC_OK;
}
} // namespace LDR
