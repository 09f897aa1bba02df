// The registry file is text under the instrument root that anyone with the
// card can edit: any content reads as keys and values within bounds (or as
// empty), and a write after it leaves a file that reads back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzRoot.h"
#include "platform/RegistryC.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzroot::root();
    fuzzroot::drop("Windows/registry.dat.bad");
    fuzzroot::put("Windows/registry.dat", data, size);
    for (plat::RegRootT root : {plat::RegRootT::LocalMachine, plat::RegRootT::CurrentUser})
    {
        for (const char16_t* path : {u"", u"Software", u"Security", u"ControlPanel\\Varda", u"Ident"})
        {
            plat::RegistryC key;
            if (key.openKey(root, path) != plat::Rc::Ok)
                continue;
            std::vector<plat::RegValueT> values;
            key.enumValues(values);
            // Every query reads the whole file again: a few names are enough
            // to find a value by what enumerating gave.
            for (std::size_t i = 0; i < values.size() && i < 4; ++i)
            {
                plat::RegValueT again;
                key.queryValue(values[i].name, again);
            }
        }
    }
    plat::RegistryC key;
    if (key.createKey(plat::RegRootT::LocalMachine, u"Security") == plat::Rc::Ok)
    {
        key.setDword(u"Fuzz", static_cast<std::uint32_t>(size));
        std::uint32_t back = 0;
        if (key.queryDword(u"Fuzz", back) != plat::Rc::Ok || back != size)
            __builtin_trap(); // a write must read back
    }
    return 0;
}
