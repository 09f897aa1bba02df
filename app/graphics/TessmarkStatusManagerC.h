#pragma once
#include "app/graphics/StatusIconManagerC.h"

// The status bar of this instrument: the background picture and the eight
// icons in their places. One instance, on colour displays only.
class QELM_API TessmarkStatusManagerC : public StatusIconManagerC
{
public:
    // Creates and starts the bar on a colour display; null on a monochrome one.
    static TessmarkStatusManagerC* getInstance();
    // The bar when it exists; never creates one.
    static TessmarkStatusManagerC* getExisting();
    static void deleteInstance();

    TessmarkStatusManagerC();
    ~TessmarkStatusManagerC() override;

    virtual void loadBackground();
    virtual void layoutIcons();

private:
    static TessmarkStatusManagerC* s_instance;
};
