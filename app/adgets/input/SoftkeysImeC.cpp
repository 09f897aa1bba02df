#include "app/adgets/input/SoftkeysImeC.h"

#include "app/adgets/editors/EditorFramework.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DisplayContextIC.h"
#include "app/framework/EdCmdC.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/TimerEvtC.h"
#include "app/graphics/DisplayContextC.h"
#include "app/framework/KeyCodes.h"

namespace
{
const std::int32_t IME_FIRST_SOFTKEY = 31;
const std::int32_t IME_LAST_SOFTKEY = 34;
const char16_t NO_BREAK_SPACE = 0x00A0;
const char16_t PLUS_MINUS = 0x00B1;
const std::size_t IME_MAX_ALLOWED = 56;

struct BuiltInPageT
{
    const char* labels[4];
    std::int16_t advanceKey;
    bool last;
};
const BuiltInPageT BUILT_IN_NUMERIC = {{"1234", "5678", "90.-", "*/+-"}, -1, true};
const BuiltInPageT BUILT_IN_ALPHA[4] = {
    {{"*ABC", "DEFG", "HIJK", ">>>"}, 3, false},
    {{"LMNO", "PQRS", "TUVW", ">>>"}, 3, false},
    {{"XYZ_", "%/+-", "!@&?", ">>>"}, 3, false},
    {{"1234", "5678", "90. ", ">>>"}, 3, true},
};

void answerNop(CommandC*& command)
{
    if (command == nullptr)
        command = new NopCmdC();
}
} // namespace

SoftkeysImeC* SoftkeysImeC::s_instance = nullptr;

SoftkeysImeC* SoftkeysImeC::getInstance()
{
    if (s_instance == nullptr)
        s_instance = new SoftkeysImeC();
    return setCurrentInputMethod(s_instance) == s_instance ? s_instance : nullptr;
}

void SoftkeysImeC::destroyInstance()
{
    SoftkeysImeC* instance = s_instance;
    s_instance = nullptr;
    delete instance;
}

SoftkeysImeC::SoftkeysImeC()
    : InputMethodEditorC(ID_SOFTKEYS), m_allowed(), m_origin(), m_pageGroup(ALPHA_PAGES), m_page(0),
      m_lastPage(true), m_advanceKey(-1), m_secondLevel(false), m_secondChars{}, m_cursorPos(),
      m_currentChar(u' '), m_cell(), m_blinkTimer(BLINK_MS), m_blinkOn(false), m_blinkRunning(false), m_strip(), m_passMinus(false)
{
    followFlags();
    loadPage();
    refreshLabels();
}

SoftkeysImeC::~SoftkeysImeC()
{
    m_blinkTimer.stop();
    if (s_instance == this)
        s_instance = nullptr;
}

InputMethodEditorC* SoftkeysImeC::getOwnInstance() const
{
    return s_instance;
}

void SoftkeysImeC::destroyOwnInstance()
{
    destroyInstance();
}

bool SoftkeysImeC::isAllowed(char16_t c) const
{
    return c != 0 && c < 256 && m_allowed.find(static_cast<char>(c)) != std::string::npos;
}

void SoftkeysImeC::setAllowedChars(const FixStringT& chars)
{
    char narrow[FixStringT::MAX_LENGTH + 1] = {};
    if (!chars.toNarrow(narrow, sizeof narrow))
    {
        m_allowed.clear();
        return;
    }
    m_allowed.assign(narrow);
    if (m_allowed.size() > IME_MAX_ALLOWED)
        m_allowed.resize(IME_MAX_ALLOWED);
}

bool SoftkeysImeC::isValid() const
{
    return m_allowed.size() <= IME_MAX_ALLOWED - 1;
}

void SoftkeysImeC::setOrigin(const PointT& origin)
{
    m_origin = origin;
}

void SoftkeysImeC::setCursor(std::int32_t index)
{
    std::int32_t width = 9;
    if (auto* dc = dynamic_cast<DisplayContextC*>(DisplayContextIC::instance()))
    {
        m_cell = dc->getCharSize();
        width = m_cell.width;
    }
    m_cursorPos = PointT(m_origin.x + index * width, m_origin.y);
}

int SoftkeysImeC::setCurrentChar(char16_t c)
{
    m_currentChar = c;
    return 0;
}

char16_t SoftkeysImeC::getCurrentChar() const
{
    return m_currentChar;
}

void SoftkeysImeC::setFlags(std::uint16_t bits)
{
    InputMethodEditorC::setFlags(bits);
    followFlags();
}

void SoftkeysImeC::clearFlags(std::uint16_t bits)
{
    InputMethodEditorC::clearFlags(bits);
    followFlags();
}

void SoftkeysImeC::followFlags()
{
    const std::int16_t group = (getFlags() & FLAG_NUMERIC) != 0 ? NUMERIC_PAGES : ALPHA_PAGES;
    if (group == m_pageGroup && m_shownLabels[0].length() != 0)
        return;
    m_pageGroup = group;
    m_page = 0;
    m_secondLevel = false;
    loadPage();
    refreshLabels();
}

void SoftkeysImeC::loadBuiltInPage()
{
    const BuiltInPageT& page =
        m_pageGroup == NUMERIC_PAGES ? BUILT_IN_NUMERIC : BUILT_IN_ALPHA[m_page >= 0 && m_page < 4 ? m_page : 0];
    for (int i = 0; i < 4; ++i)
        m_pageLabels[i].assignNarrow(page.labels[i]);
    m_advanceKey = page.advanceKey;
    m_lastPage = page.last;
}

void SoftkeysImeC::loadPage()
{
    m_lastPage = true;
    m_advanceKey = -1;
    FixStringT text;
    if (!text.loadTextChecked(static_cast<TEXT_ID>(m_pageGroup + m_page)))
    {
        loadBuiltInPage();
        return;
    }
    std::u16string chars(text.data(), text.length());
    if (chars.size() > 127)
        chars.resize(127);
    // A page that ends in "|" has another after it.
    if (!chars.empty() && chars.back() == u'|')
    {
        chars.pop_back();
        m_lastPage = false;
    }
    for (FixStringT& label : m_pageLabels)
        label.clear();
    std::size_t start = 0;
    for (int i = 0; i < 4 && start <= chars.size(); ++i)
    {
        std::size_t end = chars.find(u'|', start);
        if (end == std::u16string::npos)
            end = chars.size();
        std::u16string label = chars.substr(start, end - start);
        if (!label.empty() && label.front() == u'^')
        {
            m_advanceKey = static_cast<std::int16_t>(i);
            label.erase(0, 1);
        }
        FixStringT& target = m_pageLabels[i];
        for (char16_t c : label)
        {
            char one[2] = {static_cast<char>(c & 0xFF), 0};
            target.appendNarrow(one);
        }
        start = end + 1;
    }
}

void SoftkeysImeC::refreshLabels()
{
    for (int i = 0; i < 4; ++i)
    {
        if (!m_secondLevel)
        {
            m_shownLabels[i].assign(m_pageLabels[i]);
            continue;
        }
        m_shownLabels[i].clear();
        if (m_secondChars[i] != 0)
        {
            char one[2] = {static_cast<char>(m_secondChars[i] & 0xFF), 0};
            m_shownLabels[i].appendNarrow(one);
        }
    }
    m_strip.setLabels(m_shownLabels);
}

void SoftkeysImeC::haltBlink()
{
    m_blinkTimer.stop();
    m_blinkOn = false;
    m_blinkRunning = false;
}

void SoftkeysImeC::setMode(std::int16_t mode)
{
    InputMethodEditorC::setMode(mode);
    if (mode == MODE_PUSH)
    {
        if (!m_blinkRunning)
            m_blinkTimer.start(BLINK_MS);
        m_blinkOn = true;
        m_blinkRunning = true;
    }
    else if (mode == MODE_NONE || mode == MODE_OVERWRITE)
    {
        haltBlink();
    }
}

void SoftkeysImeC::setActive(bool on)
{
    InputMethodEditorC::setActive(on);
    if (on)
        return;
    haltBlink();
    m_secondLevel = false;
    refreshLabels();
    if (DisplayContextIC* dc = DisplayContextIC::instance())
        dc->setFullRedraw();
}

void SoftkeysImeC::handleEvent(EventC* event, CommandC*& command)
{
    if (event == nullptr || !isActive())
        return;
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (KeyEvtC* key = KeyEvtC::fromEvent(event))
    {
        m_passMinus = false;
        onKey(*key, command);
        // The sign label goes on as the minus key, which the editor takes.
        if (m_passMinus && command == nullptr)
            *key = KeyEvtC(KEY_MINUS, u'-');
        m_passMinus = false;
    }
    else if (const TimerEvtC* timer = TimerEvtC::fromEvent(event))
        onTimer(*timer, command);
    else
        return;
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void SoftkeysImeC::onTimer(const TimerEvtC& timer, CommandC*& command)
{
    if (!m_blinkTimer.isRunning() || timer.getTimerId() != m_blinkTimer.getId())
        return;
    m_blinkOn = !m_blinkOn;
    answerNop(command);
}

void SoftkeysImeC::chooseChar(char16_t c, const KeyEvtC& key, CommandC*& command, bool& passOn)
{
    if (c == NO_BREAK_SPACE)
        c = u' ';
    if (isAllowed(c))
    {
        answerWithChar(command, key, c, EDIT_OP_TYPE_CHAR);
        return;
    }
    if (c == PLUS_MINUS)
    {
        // The sign key of the page acts as the minus key.
        passOn = true;
        return;
    }
    devBeepAlarm();
    answerNop(command);
}

void SoftkeysImeC::onSoftkey(int index, const KeyEvtC& key, CommandC*& command)
{
    bool passOn = false;
    if (m_secondLevel)
    {
        chooseChar(m_secondChars[index], key, command, passOn);
        m_secondLevel = false;
    }
    else if (index == m_advanceKey)
    {
        m_page = m_lastPage ? 0 : static_cast<std::int16_t>(m_page + 1);
        loadPage();
        answerNop(command);
    }
    else
    {
        const FixStringT& label = m_pageLabels[index];
        if (label.length() == 1)
        {
            chooseChar(label.data()[0], key, command, passOn);
        }
        else if (label.length() > 1)
        {
            for (int i = 0; i < 4; ++i)
            {
                const char16_t c = static_cast<std::uint32_t>(i) < label.length() ? label.data()[i] : 0;
                m_secondChars[i] = isPrintableChar(c) ? c : 0;
            }
            m_secondLevel = true;
            answerNop(command);
        }
        else
        {
            answerNop(command);
        }
    }
    refreshLabels();
    m_passMinus = passOn;
}

void SoftkeysImeC::onKey(const KeyEvtC& key, CommandC*& command)
{
    const std::int32_t code = key.getKeyCode();
    if (code >= 1 && code <= 12)
    {
        const char16_t c = key.getChar();
        if (isAllowed(c))
            answerWithChar(command, key, c, EDIT_OP_TYPE_CHAR);
    }
    else if (code == KEY_13 || code == KEY_ESC)
    {
        if (m_secondLevel)
        {
            // Escape steps back to the page instead of ending the edit.
            m_secondLevel = false;
            refreshLabels();
            answerNop(command);
        }
    }
    else if (code == KEY_ENTER)
    {
        if (m_secondLevel)
        {
            m_secondLevel = false;
            refreshLabels();
        }
    }
    else if (code == KEY_17 || code == KEY_UP)
    {
        m_currentChar = u' ';
    }
    else if (code == KEY_LEFT || code == KEY_RIGHT)
    {
        answerWithChar(command, key, m_currentChar, EDIT_OP_DONE);
    }
    else if (code >= IME_FIRST_SOFTKEY && code <= IME_LAST_SOFTKEY)
    {
        onSoftkey(code - IME_FIRST_SOFTKEY, key, command);
    }
}

void SoftkeysImeC::passEvent(void* argument, CommandC*& command)
{
    if (EventHandlerC* next = getNextHandler())
        next->passEvent(argument, command);
    auto* dc = static_cast<DisplayContextC*>(argument);
    if (dc != nullptr && isActive())
        draw(*dc);
}

void SoftkeysImeC::draw(DisplayContextC& dc)
{
    m_strip.measureCell(m_shownLabels, &dc);
    m_strip.setLabels(m_shownLabels);
    m_strip.draw(&dc);
    if (!m_blinkOn)
        return;
    const SizeT cell = dc.getCharSize();
    const std::int32_t previous = dc.setColour(0);
    const std::int32_t x = m_cursorPos.x + cell.width;
    dc.drawLine(PointT(x, m_cursorPos.y), PointT(x, m_cursorPos.y + cell.height - 1));
    dc.drawLine(PointT(x + 1, m_cursorPos.y), PointT(x + 1, m_cursorPos.y + cell.height - 1));
    dc.setColour(m_blinkRunning ? 0 : 4);
    FixStringT one;
    one.formatWide(u"%lc", cursorCharShown(m_currentChar));
    dc.drawText(m_cursorPos, one, cell);
    dc.setColour(previous);
}
