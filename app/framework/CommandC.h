#pragma once
#include <cstdint>

class EventHandlerC;

// Kinds of command objects.
enum CMD_KIND : std::uint16_t
{
    CMD_KIND_NONE = 0,
    CMD_KIND_NOP = 1,
    CMD_KIND_APPL = 2,
    CMD_KIND_DLG = 3,
    CMD_KIND_ED = 4,
    CMD_KIND_SK_LEVEL = 5,
    CMD_KIND_USER = 1000,
    CMD_KIND_USER_DLG = 1009,
};

// A handler's answer to an event. It travels back up the chain, where the
// first level without a target marks itself; the main loop executes and
// deletes it. clone hands a new copy to the caller.
class CommandC
{
public:
    CommandC(std::uint16_t kind, std::uint16_t value);
    virtual ~CommandC();

    virtual CommandC* clone() const = 0;
    // True when the command did something.
    virtual bool execute() = 0;
    virtual bool isValid() const;

    std::uint16_t getKind() const { return m_kind; }
    std::uint16_t getValue() const { return m_value; }
    EventHandlerC* getTarget() const { return m_target; }
    void setTarget(EventHandlerC* target) { m_target = target; }

protected:
    CommandC(const CommandC& other) = default;
    CommandC& operator=(const CommandC& other) = default;

private:
    EventHandlerC* m_target;
    std::uint16_t m_kind;
    std::uint16_t m_value;
};
