/*
 * Brings loader or firmware bodies to the two keyboards through KeyMonitorC. startLoader lets the
 * base class take the header, skips variant 1 when the installed versions already match, reads the
 * body and passes it to uploadVariant. That method picks the keyboards and sets m_sent once an
 * upload has succeeded; startLoader records version slots only when it is set.
 */
#include "devices/Loader/LDR/KdmLoaderC.h"

#include "devices/SystemUtility/KeyMonitorC.h"
#include "platform/DebugOutput.h"

#define KDM_TRACE(...) plat::debugOutput("devices/Loader/LDR/KdmLoaderC.cpp", "LDR", __VA_ARGS__)

bool KdmLoaderC::needsLoader()
{
    KeyMonitorC* keys = KeyMonitorC::getInstance();
    const FwVersionT file = versionOf(m_CommonPhyHdr);
    bool needed = false;
    for (int k = 1; k <= 2; ++k)
    {
        unsigned char type = 0;
        // A keyboard whose type cannot be told cannot be ruled out; the
        // upload then fails on the same query.
        if (keys->getKeyboardType(type, k) != 0)
            return true;
        // Type 0 takes this keyboard out of the comparison, and so does a version that cannot be
        // read below. If both are left out, the answer is false and startLoader returns RC_LOADED.
        if (type == 0)
            continue;
        FwVersionT installed;
        if (keys->getKeyboardVersion(k, installed) != 0)
            continue;
        KDM_TRACE(k == 1 ? "KDM1 loader version:%d,%d,%d - %d,%d,%d\r\n" : "KDM2 loader version:%d,%d,%d - %d,%d,%d\r\n",
                  installed.main, installed.sub, installed.build, file.main, file.sub,
                  int(m_CommonPhyHdr.ulBuildInfo & 0xFFFF));
        // Only the low 16 bits of the build info count: 0x00030007 compares as build 7. One
        // keyboard that differs is enough, since the upload serves both.
        if (installed.main != file.main || installed.sub != file.sub ||
            installed.build != short(m_CommonPhyHdr.ulBuildInfo & 0xFFFF))
            needed = true;
    }
    return needed;
}

short KdmLoaderC::startLoader(const uint8_t*& cursor, const uint8_t* end)
{
    short rc = SubLoaderC::startLoader(cursor, end);
    if (rc != LDR::RC_OK)
        return rc;
    if (m_variant == 1 && !needsLoader())
        return LDR::RC_LOADED;
    std::vector<uint8_t> body;
    rc = readBody(body);
    if (rc != LDR::RC_OK)
        return rc;
    // Reset for each run, so that an earlier upload cannot renew a slot now.
    m_sent = false;
    rc = uploadVariant(m_variant, body.data(), m_CommonPhyHdr.ulBodyLength);
    // Only firmware that reached a keyboard renews a slot.
    if (rc != LDR::RC_OK || !m_sent)
        return rc;
    if (m_variant == 1)
        return recordVersion(5);
    if (m_variant == 2)
    {
        // Slot 4 is written only after slot 12 succeeded; the first failure is the result.
        rc = recordVersion(12);
        return rc != LDR::RC_OK ? rc : recordVersion(4);
    }
    return rc;
}

short KdmLoaderC::uploadVariant(int variant, const uint8_t* body, uint32_t length)
{
    // Numbers outside these ranges end without a query. Of those inside, only 1, 2 and 13 send
    // something; the others just trace the keyboard types and report success.
    if (!((variant >= 1 && variant <= 4) || (variant >= 7 && variant <= 13)))
        return LDR::RC_OK;
    KeyMonitorC* keys = KeyMonitorC::getInstance();
    unsigned char type[2] = {};
    // The second query is skipped when the first fails; its type then stays 0 in the trace.
    const bool queried = keys->getKeyboardType(type[0], 1) == 0 && keys->getKeyboardType(type[1], 2) == 0;
    KDM_TRACE("~~~~KDM type: %d, %d\r\n", type[0], type[1]);
    if (variant == 1)
    {
        // A failed query is no success: nothing was sent.
        if (!queried)
            return LDR::RC_FATAL;
        KDM_TRACE("Start upload KDM loader.\r\n");
        // Both keyboards get the loader whatever their type, and a failure on the first leaves the
        // second untouched.
        if (keys->uploadLoader(1, body, length) != 0 || keys->uploadLoader(2, body, length) != 0)
        {
            KDM_TRACE("Upload KDM failed.\r\n");
            return LDR::RC_FATAL;
        }
        m_sent = true;
        KDM_TRACE("Upload KDM loader success.\r\n");
        return LDR::RC_OK;
    }
    if (variant != 2 && variant != 13)
        return LDR::RC_OK;
    if (!queried)
        return LDR::RC_FATAL;
    const unsigned char wanted = variant == 2 ? 2 : 3;
    for (int k = 1; k <= 2; ++k)
    {
        // With types 2 and 3, variant 13 wants 3: keyboard 1 is passed over and keyboard 2 is
        // loaded. If no type matches, the result is RC_OK with m_sent still false.
        if (type[k - 1] != wanted)
            continue;
        if (variant == 2)
            KDM_TRACE(k == 1 ? "Start upload SPC_KDM_SNK for KEYBOARD1.\r\n" : "Start upload SPC_KDM_SNK for KEYBOARD2.\r\n");
        else
            KDM_TRACE(k == 1 ? "Start upload SPC_KDM_SNK_NEW for KEYBOARD1.\r\n"
                             : "Start upload SPC_KDM_SNK_NEW for KEYBOARD2.\r\n");
        if (keys->uploadFirmware(k, body, length) != 0)
            return LDR::RC_FATAL;
        m_sent = true;
    }
    return LDR::RC_OK;
}
