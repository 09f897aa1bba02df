#include "app/adgets/editors/EditorFramework.h"

#include "app/framework/EdCmdC.h"
#include "app/framework/EditorIC.h"
#include "app/framework/LeafAdgC.h"

namespace
{
EditorIC* g_currentEditor = nullptr;
AdgetC* g_currentEditAdget = nullptr;
std::int32_t g_charMode = CHAR_MODE_NUMERIC;
} // namespace

bool isPrintableChar(char16_t c)
{
    if (c >= 32 && c <= 126)
        return true;
    if (c < 160)
        return false;
    return c != 0xFEFF && c != 0xFFFE && c != 0xFFFF;
}

EditorIC* getCurrentEditor()
{
    return g_currentEditor;
}

void setCurrentEditor(EditorIC* editor)
{
    g_currentEditor = editor;
}

AdgetC* getCurrentEditAdget()
{
    return g_currentEditAdget;
}

char16_t cursorCharShown(char16_t c)
{
    const auto* leaf = dynamic_cast<const LeafAdgC*>(g_currentEditAdget);
    return leaf != nullptr && leaf->isTextMasked() && c >= u'0' && c <= u'9' ? u'*' : c;
}

void setCurrentEditAdget(AdgetC* adget)
{
    g_currentEditAdget = adget;
}

void endEdit()
{
    // Cleared first: an editor's destructor may ask who is current.
    EditorIC* editor = g_currentEditor;
    g_currentEditor = nullptr;
    g_currentEditAdget = nullptr;
    delete editor;
}

std::int32_t getCharMode()
{
    return g_charMode;
}

void setCharMode(std::int32_t mode)
{
    g_charMode = mode;
}

void toggleCharMode()
{
    g_charMode = g_charMode == CHAR_MODE_ALPHA ? CHAR_MODE_NUMERIC : CHAR_MODE_ALPHA;
    if (g_currentEditor != nullptr)
    {
        g_currentEditor->setChanged(true);
        g_currentEditor->updateInputMethod();
    }
}

bool endEditOf(EdCmdC& command)
{
    endEdit();
    command.setEditor(nullptr);
    return true;
}
