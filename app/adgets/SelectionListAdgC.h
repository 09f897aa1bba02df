#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/LeafAdgC.h"
#include "app/framework/QelmExport.h"
#include "app/graphics/SelectionListAdgIC.h"

class CommandC;
class KeyEvtC;

// The choice field of a dialog: one of up to 20 texts (literal texts or
// language text ids), stepped through with left and right. Each choice may
// carry a command, issued when that choice is taken. Texts and commands stay
// the caller's. The committed selection is the choice last taken by the
// dialog or confirmed by the operator; escape goes back to it.
class QELM_API SelectionListAdgC : public LeafAdgC, public SelectionListAdgIC
{
public:
    static constexpr std::int32_t KIND = 11;
    static constexpr int MAX_ITEMS = 20;
    static constexpr std::uint16_t NO_SELECTION = 0xFFFF;

    explicit SelectionListAdgC(std::int16_t id);
    ~SelectionListAdgC() override;
    SelectionListAdgC(const SelectionListAdgC&) = delete;
    SelectionListAdgC& operator=(const SelectionListAdgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    bool isUsable() const override;
    bool isValueValid() const override { return true; }
    virtual void handleKey(const KeyEvtC& key, CommandC*& command);

    // Into the first free item; nothing when all 20 are used.
    void addItemText(const FixStringT* text, CommandC* command);
    void addItemTextId(TEXT_ID id, CommandC* command);
    // None (or -1) frees the item.
    void setItemText(std::uint16_t index, const FixStringT* text);
    void setItemTextId(std::uint16_t index, TEXT_ID id);
    void setItemTextAndCommand(std::uint16_t index, const FixStringT* text, CommandC* command);
    void setItemTextIdAndCommand(std::uint16_t index, TEXT_ID id, CommandC* command);
    void removeItem(std::uint16_t index);

    // A used item becomes the selection; anything else changes nothing.
    void select(std::uint16_t index);
    // select, then the selection becomes the committed one.
    void setSelectionAndInitial(std::uint16_t index);

    std::uint16_t getSelection() const { return m_selection; }
    std::uint16_t getCommittedSelection() const { return m_committed; }
    // -1 when nothing is selected or the item is a literal text.
    TEXT_ID getSelectedTextId() const;
    // Never null: the adget's own (empty) text when nothing is selected.
    const FixStringT* getSelectedText() const override;
    std::int32_t getItemCount() const override;
    bool isItemUsed(std::uint16_t index) const;

    // 0 right-aligned, 2 centred, any other value left.
    std::int32_t getAlignment() const override { return m_alignment; }
    void setAlignment(std::int32_t alignment) { m_alignment = alignment; }
    // The widget draws its arrows even with fewer than two items.
    bool showsArrowsAlways() const override { return m_arrowsAlways; }
    void setShowsArrowsAlways(bool on) { m_arrowsAlways = on; }

private:
    struct ItemT
    {
        const FixStringT* text = nullptr;
        TEXT_ID textId = -1;
        CommandC* command = nullptr;
        bool isUsed() const { return text != nullptr || textId != -1; }
    };

    static bool isValidIndex(std::uint16_t index) { return index < MAX_ITEMS; }
    // The item's use changed (or it was set again): keeps the selection and
    // the committed selection pointing at used items.
    void itemChanged(std::uint16_t index);
    std::uint16_t firstFreeItem() const;
    std::uint16_t nextUsed() const;
    std::uint16_t previousUsed() const;
    std::uint16_t firstUsed() const;
    std::uint16_t lastUsed() const;
    CommandC* cloneCommandOf(std::uint16_t index) const;
    // left and right: step, ask for the distance program, commit.
    void step(std::uint16_t index, CommandC*& command);

    ItemT m_items[MAX_ITEMS];
    FixStringT m_current;
    std::uint16_t m_selection;
    std::uint16_t m_committed;
    std::int32_t m_alignment;
    bool m_arrowsAlways;
};

// Run-time type test from a chain link; null-safe.
SelectionListAdgC* toSelectionListAdget(EventHandlerC* handler);
