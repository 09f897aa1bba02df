/*
 * Maps the object type number of a physical header to a new loader object, gives it the file name
 * held in m_file and hands it out as LoaderIC. The caller owns the loader and returns it through
 * destroyLoader.
 */
#include "devices/Loader/LDR/LoaderFactory.h"

#include "devices/Loader/LDR/BootLoaderLoaderC.h"
#include "devices/Loader/LDR/EDMLoaderC.h"
#include "devices/Loader/LDR/KdmLoaderC.h"
#include "devices/Loader/LDR/LayoutLoaderC.h"
#include "devices/Loader/LDR/LoaderIC.h"
#include "devices/Loader/LDR/NkImageLoaderC.h"
#include "devices/Loader/LDR/SmmImageLoaderC.h"
#include "devices/Loader/LDR/StartlogoLoaderC.h"
#include "platform/DebugOutput.h"

short LoaderFactory::createLoader(uint16_t type, LoaderIC*& loader)
{
    plat::debugOutput("devices/Loader/LDR/LoaderFactory.cpp", "LDR", "Loader factory physical object type: %d", type);
    // Held as SubLoaderC so that setFileName can be called once, after the switch, for whichever
    // loader was made.
    SubLoaderC* sub = nullptr;
    switch (type)
    {
    case 687:
    case 688:
    case 713:
        sub = new EDMLoaderC();
        break;
    case 710:
        sub = new NkImageLoaderC();
        break;
    case 711:
        // Three types share this class and differ in the variant: 711 gives 1, 712 gives 2 and 715
        // gives 13.
        sub = new KdmLoaderC(1);
        break;
    case 712:
        sub = new KdmLoaderC(2);
        break;
    case 714:
        sub = new SmmImageLoaderC();
        break;
    case 715:
        sub = new KdmLoaderC(13);
        break;
    case 716:
        sub = new LayoutLoaderC();
        break;
    case 717:
        sub = new LDR::SUB::StartlogoLoaderC(1);
        break;
    case 718:
        sub = new BootLoaderLoaderC(1);
        break;
    case 719:
        sub = new BootLoaderLoaderC(2);
        break;
    default:
        // An unlisted type, such as 700, leaves a null pointer, not the caller's old value.
        loader = nullptr;
        return LDR::RC_NO_LOADER;
    }
    sub->setFileName(m_file);
    loader = sub;
    return LDR::RC_OK;
}

void LoaderFactory::destroyLoader(LoaderIC*& loader)
{
    // Deleting null does nothing, and the pointer is cleared, so a second call with the same
    // variable is harmless.
    delete loader;
    loader = nullptr;
}
