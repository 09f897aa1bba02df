#pragma once
#include "devices/Loader/LDR/BaseLoaderC.h"
#include "devices/interface/DunvTypes.h"

#include <string>
#include <vector>

// The base of every concrete loader: each calls this startLoader first,
// then completes its object there, so it answers isPhyObjLoaded with 1 and
// takes no body blocks.
class SubLoaderC : public BaseLoaderC
{
public:
    short startLoader(const uint8_t*& cursor, const uint8_t* end) override;
    short isPhyObjLoaded() override { return 1; }
    short loadPhyObjData(const uint8_t*, uint32_t) override { return 0; }
    short finishPhyObjLoad() override { return 0; }

    // The loader file (instrument path) the body is read from.
    void setFileName(const std::string& file) { m_file = file; }

    // The object's own version, from its header.
    static FwVersionT versionOf(const LDR::CommonPhyHdrT& header);
    // Main, sub, build and special equal; the date is not compared.
    static bool sameVersion(const FwVersionT& a, const FwVersionT& b);

protected:
    // Reads the object's body into body (padded with padTo - 1 bytes of 0xFF
    // at most, to a multiple of padTo). 0; 27 when the file cannot be opened;
    // 4 for a short read.
    short readBody(std::vector<uint8_t>& body, uint32_t padTo = 1) const;
    // True when the installed version in slot equals the object's.
    bool installedEqual(short slot) const;
    // Records the object's version in slot; the slot's code.
    short recordVersion(short slot) const;

    std::string m_file;
};
