#include "app/storage/FSFreeCodingValueC.h"

FSFreeCodingValueC::FSFreeCodingValueC() : FSCodingValueC(FS_ITEM_FREE_CODING) {}
