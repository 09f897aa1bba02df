#include "app/graphics/WidgetFactoryC.h"

#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/RegistryC.h"
#include "app/framework/UIiStreamC.h"
#include "app/framework/UiResourcesC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/ListSymbolWdgFactory.h"
#include "app/graphics/PageWdgC.h"
#include "app/displays/DisplayWdgFactory.h"
#include "app/graphics/PlainLeafWdgC.h"
#include "app/graphics/SoftkeysWdgC.h"
#include "app/graphics/StatusWdgFactory.h"
#include "app/graphics/TextWdgFactory.h"
#include "app/graphics/ValueWdgFactory.h"

WidgetFactoryC* WidgetFactoryC::s_instance = nullptr;

namespace
{
const char* const LAYOUT_TRACE = "LAYOUT";
}

WidgetFactoryC* WidgetFactoryC::getInstance()
{
    if (s_instance == nullptr)
    {
        s_instance = new WidgetFactoryC(UiResourcesC::getInstance());
        WidgetFactoryIC::install(s_instance);
    }
    return s_instance;
}

void WidgetFactoryC::destroyInstance()
{
    if (WidgetFactoryIC::instance() == s_instance)
        WidgetFactoryIC::install(nullptr);
    delete s_instance;
    s_instance = nullptr;
}

WidgetFactoryC::WidgetFactoryC(UiResourcesC* resources) : m_resources(resources)
{
}

WidgetFactoryC::~WidgetFactoryC() = default;

bool WidgetFactoryC::isReady() const
{
    return m_resources != nullptr && m_resources->isValid();
}

bool WidgetFactoryC::isLeafType(WDG_TYPE type)
{
    if (type >= 6 && type <= 17)
        return true;
    if (type >= 25 && type <= 39)
        return true;
    if (type >= 41 && type <= 55)
        return true;
    if (type >= 57 && type <= 59)
        return true;
    return type >= 61 && type <= 67;
}

std::int16_t WidgetFactoryC::defaultAdgetId(WDG_TYPE type)
{
    switch (type)
    {
    case 6: return 10;
    case 7: return 16;
    case 8: return 15;
    case 10: return 8;
    case 11: return 9;
    case 12: return 4;
    case 13: return 5;
    case 14: return 6;
    case 15: return 12;
    case 16: return 7;
    case 30: return 11;
    case 32: return 13;
    case 35: return 17;
    case 36: return 18;
    case 37: return 8;
    case 42: return 19;
    case 48: return 20;
    case 49: return 21;
    case 51: return 22;
    case 52: return 23;
    case 53: return 24;
    case 54: return 25;
    case 55: return 28;
    default: return wdg::DEFAULT_ADGET_ID;
    }
}

DialogWdgC* WidgetFactoryC::createDialogWdg(UIiStreamC& in, DialogAdgC* owner)
{
    if (in.peekU16() != wdg::DIALOG)
        return nullptr;
    return new DialogWdgC(in, owner);
}

PageWdgC* WidgetFactoryC::createPageWdg(DialogWdgC*, UIiStreamC& in, bool* failed)
{
    if (in.peekU16() != wdg::PAGE)
        return nullptr;
    auto* page = new PageWdgC(in);
    if (failed != nullptr && (page->readFailed() || !page->isValid()))
        *failed = true;
    return page;
}

LeafWdgC* WidgetFactoryC::createLeafWdg(PageWdgC*, UIiStreamC& in, bool* failed)
{
    const int type = in.peekU16();
    if (!isLeafType(type))
        return nullptr;
    // The leaf classes of later subsystems are built as plain leaves that
    // keep their record's fields.
    LeafWdgC* leaf = createValueWdg(type);
    if (leaf == nullptr)
        leaf = createTextWdg(type);
    if (leaf == nullptr)
        leaf = createStatusWdg(type);
    if (leaf == nullptr)
        leaf = createListSymbolWdg(type);
    if (leaf == nullptr)
        leaf = createDisplayWdg(type);
    if (leaf == nullptr && (type == wdg::SOFTKEYS || type == wdg::SOFTKEYS_NO_NUMPAD || type == wdg::SOFTKEYS_NUMPAD))
        leaf = new SoftkeysWdgC(type);
    if (leaf == nullptr)
        leaf = new PlainLeafWdgC(type);
    if (!leaf->deserialize(in))
    {
        delete leaf;
        if (failed != nullptr)
            *failed = true;
        return nullptr;
    }
    return leaf;
}

bool WidgetFactoryC::createDialogWidgets(DialogAdgC& dialog)
{
    const std::uint8_t* data = nullptr;
    std::uint32_t length = 0;
    if (m_resources == nullptr || !m_resources->getLayout(dialog.getId(), data, length) || data == nullptr)
        return false;
    UIiStreamC in(data, length);
    DialogWdgC* tree = createDialogWdg(in, &dialog);
    if (tree == nullptr)
        return false;
    if (!tree->isTreeValid())
    {
        devDbgLogPrintf(LAYOUT_TRACE, "", "\nlayout of dialog %d refused: record incomplete or out of range",
                        dialog.getId());
        if (dialog.getWidget() == tree)
            dialog.setWidget(nullptr);
        if (dialog.getNextHandler() != nullptr && tree->getCurrentPage() == dialog.getNextHandler())
            dialog.setNextHandler(nullptr);
        delete tree;
        return false;
    }
    return true;
}

int WidgetFactoryC::createDialogWidgets(std::int16_t dialogId)
{
    auto* dialog = dynamic_cast<DialogAdgC*>(RegistryC::getInstance()->findAdget(dialogId));
    return dialog != nullptr && createDialogWidgets(*dialog) ? 1 : 0;
}

LeafWdgC* WidgetFactoryC::createStandaloneWidget(std::int16_t adgetId)
{
    const std::uint8_t* data = nullptr;
    std::uint32_t length = 0;
    if (m_resources == nullptr || !m_resources->getLayout(adgetId, data, length) || data == nullptr)
        return nullptr;
    UIiStreamC in(data, length);
    auto header = [&in](std::uint16_t& type, std::uint16_t& id) {
        std::uint16_t x = 0;
        std::uint16_t y = 0;
        std::uint16_t extra = 0;
        if (!in.readU16(type) || !in.readU16(id) || !in.readU16(x) || !in.readU16(y) ||
            in.getBuffer().remaining() == 0)
            return false;
        in.readByte();
        return in.readU16(extra);
    };
    std::uint16_t type = 0;
    std::uint16_t id = 0;
    if (!header(type, id) || type != wdg::DIALOG || static_cast<std::int16_t>(id) != adgetId)
        return nullptr;
    if (!header(type, id) || type != wdg::PAGE || id != wdg::DEFAULT_LEAF)
        return nullptr;
    return createLeafWdg(nullptr, in);
}
