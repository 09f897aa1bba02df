// Loader packages arrive on the stick and over the cable: any bytes as a
// package are read within the file's bounds, every stored length held to
// what the file holds, and the header query answers a code.
// Input: the package file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzRoot.h"
#include "devices/Loader/LDR/FileLoadC.h"
#include "devices/Loader/LDR/LoaderManagerC.h"
#include "platform/FileC.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzroot::put("Internal Memory/fuzz.fw", data, size);
    const char* const path = "\\Internal Memory\\fuzz.fw";
    {
        plat::FileC stream;
        if (stream.open(u"\\Internal Memory\\fuzz.fw", plat::FileAccessT::Read, plat::FileCreateT::OpenExisting) ==
            plat::Rc::Ok)
        {
            LDR::FileLoadC load;
            if (load.readLogObjHeaders(stream) == 0)
            {
                load.setPhysicalObjectInfo();
                LDR::CommonPhyHdrT header;
                for (std::size_t n = 0; n <= load.phyCount(); ++n)
                    load.getPhyHeader(n, header);
            }
        }
    }
    static LoaderManagerC s_manager;
    LDR::LogObjHdrT logical;
    std::vector<LDR::CommonPhyHdrT> list;
    s_manager.getHeaderData(path, logical, &list);
    s_manager.getHeaderData(path, logical, nullptr);
    return 0;
}
