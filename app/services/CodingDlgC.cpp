/*
 * Adds eight attribute lines to the base coding dialog and keeps their texts in step with the code
 * list manager. build() ties the fields to the two text arrays, and updateCodeDisplay() fills
 * those arrays from the manager. An edit comes back as a user command through onCommand() to
 * checkFixedAttributes(), which either puts an accepted text back in place or writes the typed one
 * to the manager. One index means the same attribute in the arrays, the fields and the manager.
 */
#include "app/services/CodingDlgC.h"

#include <cstring>

#include "app/adgets/StringAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogWidgetIC.h"
#include "app/framework/KeyEvtC.h"
#include "app/services/CodeListManagerC.h"
#include "app/services/CseFixedAttributeMsgBoxC.h"

namespace
{
const std::uint32_t CODINGDLG_VALUE_OPTION = 1;

void codingDlgNarrow(const FixStringT& text, char (&out)[FixStringT::MAX_LENGTH + 1])
{
    // Stops at MAX_LENGTH, so the closing zero at out[n] still fits the buffer of MAX_LENGTH + 1.
    // Characters above 0xFF have no single-byte form and become '?'.
    std::size_t n = 0;
    for (; n < text.length() && n < FixStringT::MAX_LENGTH; ++n)
    {
        const char16_t c = text.data()[n];
        out[n] = c <= 0xFF ? static_cast<char>(c) : '?';
    }
    out[n] = '\0';
}
} // namespace

CodingDlgC::CodingDlgC(std::int16_t dialogId, std::int16_t baseId, bool selectionDialog)
    : LiteCodingDlgC(dialogId, baseId, selectionDialog)
{
    build();
}

CodingDlgC::CodingDlgC(std::int16_t dialogId, std::uint8_t programCode, std::int16_t baseId, bool selectionDialog)
    : LiteCodingDlgC(dialogId, baseId, selectionDialog)
{
    build();
    getManager()->setAppId(programCode);
}

void CodingDlgC::build()
{
    // With base id 9000 the names get 9013 to 9020 and the values 9021 to 9028. The fields are
    // given the addresses of the member texts, so the arrays must stay in place as long as the
    // fields exist.
    for (int i = 0; i < ATTRIBUTES; ++i)
    {
        m_nameFields[i] = new StringAdgC(static_cast<std::int16_t>(getBaseId() + FIRST_NAME_FIELD + i), &m_names[i],
                                         nullptr);
        m_nameFields[i]->setAlignment(StringAdgC::ALIGN_LEFT);
        // Only the value fields get the field command; the name fields get none.
        // checkFixedAttributes() relies on this to find an edited line by the command's target.
        m_valueFields[i] = new StringAdgC(static_cast<std::int16_t>(getBaseId() + FIRST_VALUE_FIELD + i), &m_values[i],
                                          &getFieldCommand());
        m_valueFields[i]->addOptions(CODINGDLG_VALUE_OPTION);
    }
}

CodingDlgC::~CodingDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    for (int i = 0; i < ATTRIBUTES; ++i)
    {
        delete m_valueFields[i];
        delete m_nameFields[i];
    }
}

void CodingDlgC::onEvent(EventC* event, CommandC*& command)
{
    LiteCodingDlgC::onEvent(event, command);
}

void CodingDlgC::onCommand(CommandC*& command)
{
    // User commands skip the base onCommand(): checkFixedAttributes() hands them to
    // handleCodeCommand() itself once the attribute part is done.
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
        checkFixedAttributes(command);
    else
        LiteCodingDlgC::onCommand(command);
}

bool CodingDlgC::isValid() const
{
    return LiteCodingDlgC::isValid();
}

void CodingDlgC::updateCodeDisplay()
{
    // The base part is refreshed first, then all eight lines are overwritten from the manager. A
    // typed text that has not yet been written there is lost.
    LiteCodingDlgC::updateCodeDisplay();
    CodeListManagerC* manager = getManager();
    for (int i = 0; i < ATTRIBUTES; ++i)
    {
        m_names[i].assignNarrow(manager->getAttributeName(i));
        m_values[i].assignNarrow(manager->getAttributeValue(i));
    }
}

void CodingDlgC::setCodeFieldsState(std::int32_t state)
{
    LiteCodingDlgC::setCodeFieldsState(state);
    for (int i = 0; i < ATTRIBUTES; ++i)
    {
        m_nameFields[i]->setEditState(this, state);
        m_valueFields[i]->setEditState(this, state);
    }
}

void CodingDlgC::checkFixedAttributes(CommandC*& command)
{
    // Stays -1 when the command comes from another field; the attribute part is then skipped and
    // the command goes straight to the code fields.
    int index = -1;
    for (int i = 0; i < ATTRIBUTES && command != nullptr; ++i)
        if (command->getTarget() == m_valueFields[i])
            index = i;
    // The command must also carry this dialog's id as its value. The id is signed and the value is
    // compared as unsigned 16 bit, hence the cast.
    if (index >= 0 && command->getValue() == static_cast<std::uint16_t>(getId()))
    {
        CodeListManagerC* manager = getManager();
        char entered[FixStringT::MAX_LENGTH + 1] = {};
        codingDlgNarrow(m_values[index], entered);
        if (manager->isAttributeFixed(index))
        {
            // A fixed attribute is compared with the value in the code list entry, not with the
            // manager's current value.
            const char* listed = manager->getEntry().getAttributeValue(index);
            if (std::strcmp(entered, listed) != 0)
            {
                devBeepAlarm();
                {
                    // The inner block ends the box's life before the listed text is put back.
                    CseFixedAttributeMsgBoxC box;
                    box.run();
                }
                m_values[index].assignNarrow(listed);
            }
        }
        else
        {
            manager->setChanged(true);
            if (manager->isAttributeMandatory(index))
            {
                // Served: the marks that asked for a value go.
                manager->clearMandatoryFlag(index);
                for (char* c = entered; *c != '\0'; ++c)
                    if (*c == '!' || *c == '?')
                        *c = ' ';
                m_values[index].assignNarrow(entered);
            }
            // Read before anything is stored, so it is still the value from before this edit and
            // serves as the fallback.
            const char* current = manager->getAttributeValue(index);
            // An empty text and an unchanged one skip the type check, so a line can be cleared and
            // a value already held is not refused. With "7" held in an integer line, typing "12a"
            // beeps and brings back "7".
            if (entered[0] != '\0' && std::strcmp(entered, current) != 0 &&
                !isAttributeValueOfType(entered, manager->getAttributeType(index)))
            {
                devBeepAlarm();
                m_values[index].assignNarrow(current);
                // The buffer is read again from the restored field, so the store below writes the
                // old value and not the refused one.
                codingDlgNarrow(m_values[index], entered);
            }
            manager->setAttributeValue(index, entered);
        }
    }
    LiteCodingDlgC::handleCodeCommand(command);
}

void CodingDlgC::focusFirstOpenAttribute()
{
    CodeListManagerC* manager = getManager();
    int target = -1;
    // The second loop runs only if no mandatory line was found, since both stop once target is
    // set. With all eight attributes fixed, target stays -1 and the focus does not move.
    for (int i = 0; i < ATTRIBUTES && target < 0; ++i)
        if (manager->isAttributeMandatory(i))
            target = i;
    for (int i = 0; i < ATTRIBUTES && target < 0; ++i)
        if (!manager->isAttributeFixed(i))
            target = i;
    // The attribute lines lie on later pages: the page of the field is shown.
    if (target >= 0)
        if (DialogWidgetIC* tree = getDialogWidget())
            tree->focusAdget(*m_valueFields[target]);
}

void CodingDlgC::markFixedAttributes()
{
    CodeListManagerC* manager = getManager();
    // Every line is set, to true or false, so a line that is no longer fixed loses its mark when
    // the code changes.
    for (int i = 0; i < ATTRIBUTES; ++i)
        m_valueFields[i]->setStateFlag(manager->isAttributeFixed(i));
}

bool isAttributeValueOfType(const char* text, std::int32_t type)
{
    // Null and all types but integer and real pass unchecked. An empty text passes too, as the
    // loop below finds nothing to refuse.
    if (text == nullptr || (type != CodeListManagerC::TYPE_INTEGER && type != CodeListManagerC::TYPE_REAL))
        return true;
    int points = 0;
    for (int i = 0; text[i] != '\0'; ++i)
    {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            continue;
        // A sign counts only as the first character: "-12" passes, "1-2" does not.
        if ((c == '+' || c == '-') && i == 0)
            continue;
        // The point is counted only for a real number, as the type is tested first. "1.5" passes
        // as real and fails as integer; "1.2.3" fails at its second point.
        if (c == '.' && type == CodeListManagerC::TYPE_REAL && ++points == 1)
            continue;
        return false;
    }
    return true;
}
