#pragma once
#include <cstdint>

#include "app/framework/DialogWdgMementoIC.h"
#include "app/framework/QelmExport.h"

// The page, focus and softkey state of a dialog's widget tree.
struct DialogWdgStateT
{
    static constexpr int MAX_PAGES = 8;
    struct PageStateT
    {
        bool present = false;
        std::int16_t caption = 0;
        std::int16_t focusIndex = 0;
        std::int16_t softkeyLevel = 0;
    };
    bool valid = false;
    std::int16_t adgetId = 1;
    std::int16_t pageCount = 0;
    std::int16_t shownPage = 0;
    PageStateT pages[MAX_PAGES];
};

// The saved state of a dialog's widget tree while its dialog adget is
// hidden, with a short text form ("*1", page count, shown page, then focus
// index and softkey level of up to four pages, one character each).
class QELM_API DialogWdgMementoC : public DialogWdgMementoIC
{
public:
    // Characters of the text form for four pages.
    static constexpr int TEXT_CAPACITY = 12;

    DialogWdgMementoC();
    explicit DialogWdgMementoC(const DialogWdgStateT& state);
    ~DialogWdgMementoC() override;
    DialogWdgMementoC(const DialogWdgMementoC& other) = default;
    DialogWdgMementoC& operator=(const DialogWdgMementoC& other) = default;

    virtual bool isValid() const { return m_state.valid; }
    const DialogWdgStateT& getState() const { return m_state; }
    // Null clears the valid flag and sets the shown page to -1.
    void setState(const DialogWdgStateT* state);
    void invalidate() { m_state.valid = false; }
    // Writes at most capacity characters (no terminator) and their count;
    // false when more than four pages exist or a focus index is 80 or more.
    bool toText(char16_t* buffer, int capacity, int& written) const;
    bool fromText(const char16_t* text, int length);

private:
    DialogWdgStateT m_state;
};
