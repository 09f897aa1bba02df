#pragma once
#include <cstdint>

#include "app/storage/FSCodelistIteratorC.h"
#include "app/storage/FSRecordRefT.h"

// The cursor over the code list that goes with the code list manager: it
// walks the codes matching the manager's filter text and has one position,
// between the last and the first code, on which it stands on no code.
class CodelistIteratorC final
{
public:
    static constexpr std::int32_t STATE_CLOSED = 0;
    static constexpr std::int32_t STATE_ON_CODE = 1;
    static constexpr std::int32_t STATE_NO_CODE = 2;

    static CodelistIteratorC* getInstance();
    static void destroyInstance();
    static bool exists() { return s_instance != nullptr; }

    // Steps forward (backward): closed opens without moving; no code goes to
    // the first (last) code; the last (first) code goes to no code.
    virtual void next();
    virtual void previous();
    // While set, stepping through the list is refused (a typed free code
    // holds the cursor).
    virtual void setLocked(bool on) { m_locked = on; }
    virtual bool isLocked() const { return m_locked; }

    // Opens a closed cursor with the manager's filter (on no code); 1 when
    // it opened, 0 when it was open already.
    int ensureOpen();
    // Opens on the codes matching the text: on the first code when any
    // matches, else on no code.
    void setPattern(const char* text);
    // From the current code on, the first code whose code matches the
    // pattern; true when found (then on it).
    bool findMatch();
    void reset();
    std::int32_t getState() const { return m_state; }
    int getCount();
    int getPosition();
    void getCurrentRef(FSRecordRefT& ref);
    // Stands on the code with this reference; false, where it stood, when
    // the list (with its filter) does not hold it.
    bool seek(const FSRecordRefT& ref);

private:
    CodelistIteratorC();
    ~CodelistIteratorC() = default;
    CodelistIteratorC(const CodelistIteratorC&) = delete;
    CodelistIteratorC& operator=(const CodelistIteratorC&) = delete;
    void open(const char* pattern);

    static CodelistIteratorC* s_instance;
    FSCodelistIteratorC m_codes;
    std::int32_t m_state;
    bool m_locked;
};

// Resets the cursor when it exists.
void resetCodelistCursor();
