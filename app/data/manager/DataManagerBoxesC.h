#pragma once
#include "app/services/DataManagerBoxesIC.h"

// The data manager's boxes that coding shows (7030, 7015, 7095), in the slot
// the coding services reach them through.
class DataManagerBoxesC : public DataManagerBoxesIC
{
public:
    // Installs the provider unless another one is installed.
    static void installIfEmpty();
    static void destroyInstance();

    void showBox(BoxT box) override;

private:
    static DataManagerBoxesC* s_instance;
};
