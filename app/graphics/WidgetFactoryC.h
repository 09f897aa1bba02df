#pragma once
#include <cstdint>

#include "app/framework/QelmExport.h"
#include "app/framework/WidgetFactoryIC.h"
#include "app/graphics/WidgetTypes.h"

class DialogWdgC;
class LeafWdgC;
class PageWdgC;
class UIiStreamC;
class UiResourcesC;

// Turns layout records into widgets: whole dialog trees, pages, leaves, and
// the single widget of an adget shown outside any dialog. One instance,
// created on first use and installed as the library's widget factory.
class QELM_API WidgetFactoryC : public WidgetFactoryIC
{
public:
    static WidgetFactoryC* getInstance();
    static void destroyInstance();

    explicit WidgetFactoryC(UiResourcesC* resources);
    ~WidgetFactoryC() override;
    WidgetFactoryC(const WidgetFactoryC&) = delete;
    WidgetFactoryC& operator=(const WidgetFactoryC&) = delete;

    virtual bool isReady() const;
    // Builds the tree of the dialog adget's id and binds it to the adget; a
    // missing, truncated or malformed layout builds nothing (traced).
    bool createDialogWidgets(DialogAdgC& dialog) override;
    // 1 when built, 0 otherwise; the tree binds itself to the dialog adget
    // registered under the id.
    int createDialogWidgets(std::int16_t dialogId);
    DialogWdgC* createDialogWdg(UIiStreamC& in, DialogAdgC* owner = nullptr);
    // failed (when given) is set when the data ended inside the record.
    PageWdgC* createPageWdg(DialogWdgC* dialog, UIiStreamC& in, bool* failed = nullptr);
    LeafWdgC* createLeafWdg(PageWdgC* page, UIiStreamC& in, bool* failed = nullptr);
    // The caller owns the widget; null when the layout is missing or does
    // not start with this adget's dialog and page records.
    LeafWdgC* createStandaloneWidget(std::int16_t adgetId);

    // True for a leaf type the factory builds.
    static bool isLeafType(WDG_TYPE type);
    // The adget a record falls back to when its own id is not registered.
    static std::int16_t defaultAdgetId(WDG_TYPE type);

private:
    static WidgetFactoryC* s_instance;
    UiResourcesC* m_resources;
};
