#pragma once
#include "app/framework/PointSearchIC.h"

// The point search in the slot the point lookup starts it through.
class PointSearchC : public PointSearchIC
{
public:
    // Installs the provider unless another one is installed.
    static void installIfEmpty();
    static void destroyInstance();

    ApplicationC* createPointSearch(FixStringT* pointId, PseIteratorC* iterator, std::int32_t* result,
                                    FSRecordRefT* ref, std::uint8_t programCode, bool checkFlag,
                                    std::uint8_t* entered, std::int16_t startDialog, bool allJobs) override;

private:
    static PointSearchC* s_instance;
};
