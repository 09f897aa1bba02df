#include "app/adgets/editors/EditingServicesC.h"

#include "app/adgets/editors/EditorFramework.h"
#include "app/framework/EditorIC.h"
#include "app/graphics/CharInputStateWdgC.h"

EditingServicesC* EditingServicesC::s_instance = nullptr;

EditingServicesC* EditingServicesC::getInstance()
{
    if (s_instance == nullptr)
        s_instance = new EditingServicesC();
    return s_instance;
}

void EditingServicesC::installIfEmpty()
{
    if (EditingServicesIC::instance() == nullptr)
        EditingServicesIC::install(getInstance());
    if (CharInputModeIC::instance() == nullptr)
        CharInputModeIC::install(getInstance());
    CharInputStateWdgC::setModeQuery(&getCharMode);
}

void EditingServicesC::destroyInstance()
{
    endEdit();
    CharInputStateWdgC::setModeQuery(nullptr);
    if (s_instance == nullptr)
        return;
    if (EditingServicesIC::instance() == s_instance)
        EditingServicesIC::install(nullptr);
    if (CharInputModeIC::instance() == s_instance)
        CharInputModeIC::install(nullptr);
    delete s_instance;
    s_instance = nullptr;
}

EditorIC* EditingServicesC::getActiveEditor()
{
    return getCurrentEditor();
}

void EditingServicesC::editorHandleKey(EditorIC& editor, CommandC*& command, const KeyEvtC& key)
{
    editor.handleEvent(command, &key);
}

void EditingServicesC::editorHandleTouch(EditorIC& editor, CommandC*& command, const TouchEvtC& touch)
{
    editor.handleTouch(command, &touch);
}

void EditingServicesC::editorSetUpInputMethod(EditorIC& editor)
{
    editor.updateInputMethod();
}

EventHandlerC* EditingServicesC::getInputMethod(bool)
{
    return nullptr;
}

void EditingServicesC::switchInputMethod(bool)
{
}

void EditingServicesC::setInputMethodPosition(const PointT&)
{
}

bool EditingServicesC::inputMethodFollowsField()
{
    return false;
}

PointT EditingServicesC::computeInputMethodPosition(const SizeT&)
{
    return PointT();
}

void EditingServicesC::toggleCharInputMode()
{
    toggleCharMode();
}
