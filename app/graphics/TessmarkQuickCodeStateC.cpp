#include "app/graphics/TessmarkQuickCodeStateC.h"

TessmarkQuickCodeStateC* TessmarkQuickCodeStateC::s_instance = nullptr;

TessmarkQuickCodeStateC* TessmarkQuickCodeStateC::getInstance()
{
    if (s_instance == nullptr)
        s_instance = new TessmarkQuickCodeStateC();
    return s_instance;
}

void TessmarkQuickCodeStateC::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}
