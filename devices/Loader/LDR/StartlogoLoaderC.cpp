/*
 * Checks that an object's body is a bitmap of the one accepted form. startLoader runs the base
 * start, reads the whole body into memory and passes it to checkBitmap, which needs no file or
 * object. The bytes are dropped afterwards and no version is recorded.
 */
#include "devices/Loader/LDR/StartlogoLoaderC.h"

#include "platform/DebugOutput.h"

#define LOGO_TRACE(...) plat::debugOutput("devices/Loader/LDR/StartlogoLoaderC.cpp", "LDR", __VA_ARGS__)

namespace
{
// File header 14 bytes, info header 40, two palette entries of 4.
constexpr size_t LOGO_FILE_HEADER = 14;
constexpr size_t LOGO_INFO_HEADER = 40;
// 14 + 40 + 8 = 62 bytes, the least a body must hold before a field is read.
constexpr size_t LOGO_HEADERS = LOGO_FILE_HEADER + LOGO_INFO_HEADER + 8;

// Builds the value from the highest byte down, so alignment and host byte order do not matter: 42
// 4D gives 0x4D42. n is at most 4, the width of the result.
uint32_t logoLe(const uint8_t* p, int n)
{
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

// The fourth byte of a palette entry is not compared.
bool logoWhite(const uint8_t* e) { return e[0] == 0xFF && e[1] == 0xFF && e[2] == 0xFF; }
bool logoBlack(const uint8_t* e) { return e[0] == 0 && e[1] == 0 && e[2] == 0; }
} // namespace

namespace LDR::SUB
{
short StartlogoLoaderC::checkBitmap(const uint8_t* b, size_t length)
{
    // The headers are read only where the body holds them.
    if (b == nullptr || length < LOGO_HEADERS)
    {
        LOGO_TRACE("LDR::SUB::StartlogoLoaderC::startLoader fread failed");
        return RC_FATAL;
    }
    short rc = RC_OK;
    // A failed check does not stop the others, so one run traces each mismatch; once set to 4, rc
    // is not reset by a later success.
    auto check = [&rc](bool ok, const char* text) {
        if (!ok)
        {
            LOGO_TRACE("%s", text);
            rc = RC_FATAL;
        }
    };
    const uint8_t* info = b + LOGO_FILE_HEADER;
    check(logoLe(b, 2) == 0x4D42, "LDR::SUB::StartlogoLoaderC::startLoader bfType check failed");
    check(logoLe(info, 4) == 40, "LDR::SUB::StartlogoLoaderC::startLoader biSize check failed");
    // Read as signed: a top-down bitmap stores its height as -160 and is refused.
    check(int32_t(logoLe(info + 4, 4)) == 288 && int32_t(logoLe(info + 8, 4)) == 160,
          "LDR::SUB::StartlogoLoaderC::startLoader bitmap size check failed");
    check(logoLe(info + 12, 2) == 1, "LDR::SUB::StartlogoLoaderC::startLoader biPlanes check failed");
    check(logoLe(info + 14, 2) == 1, "LDR::SUB::StartlogoLoaderC::startLoader biBitCount check failed");
    check(logoLe(info + 16, 4) == 0, "LDR::SUB::StartlogoLoaderC::startLoader biCompression check failed");
    const uint8_t* entry0 = b + LOGO_FILE_HEADER + LOGO_INFO_HEADER;
    const uint8_t* entry1 = entry0 + 4;
    check((logoWhite(entry0) && logoBlack(entry1)) || logoBlack(entry0) || logoWhite(entry1),
          "LDR::SUB::StartlogoLoaderC::startLoader color palette check failed");
    return rc;
}

short StartlogoLoaderC::startLoader(const uint8_t*& cursor, const uint8_t* end)
{
    short rc = SubLoaderC::startLoader(cursor, end);
    if (rc != RC_OK)
        return rc;
    LOGO_TRACE("LDR::SUB::StartlogoLoaderC::startLoader m_oType: %d", m_oType);
    std::vector<uint8_t> body;
    // Without padding the body has exactly the stored length, which checkBitmap uses as its bound.
    rc = readBody(body);
    // 27 means the file did not open; other codes are traced as a failed read.
    if (rc == RC_NA)
        LOGO_TRACE("LDR::SUB::StartlogoLoaderC::startLoader fopen failed: %s", m_file.c_str());
    else if (rc != RC_OK)
        LOGO_TRACE("LDR::SUB::StartlogoLoaderC::startLoader fread failed");
    else
        rc = checkBitmap(body.data(), body.size());
    if (rc != RC_OK)
        LOGO_TRACE("LDR::SUB::StartlogoLoaderC::startLoader rc: %d", rc);
    return rc;
}
} // namespace LDR::SUB
