#pragma once
#include "app/graphics/PointT.h"
#include "app/graphics/SizeT.h"
#include "devices/interface/ProviderSlot.h"

class CommandC;
class EditorIC;
class EventHandlerC;
class KeyEvtC;
class TouchEvtC;

// What field editing needs of the editors and input methods: the editor that
// runs now, its key and tap handling, and the instrument's input method (a
// widget shown beside the edited field). Installed by the editors' subsystem;
// without it no editor runs and no input method appears.
class EditingServicesIC
{
public:
    virtual ~EditingServicesIC() = default;
    // The editor currently running, or null.
    virtual EditorIC* getActiveEditor() = 0;
    // Either may answer with a command (into command).
    virtual void editorHandleKey(EditorIC& editor, CommandC*& command, const KeyEvtC& key) = 0;
    virtual void editorHandleTouch(EditorIC& editor, CommandC*& command, const TouchEvtC& touch) = 0;
    // The editor sets the input method up for itself.
    virtual void editorSetUpInputMethod(EditorIC& editor) = 0;

    // The input method; created first when create is set and it is missing.
    virtual EventHandlerC* getInputMethod(bool create) = 0;
    virtual void switchInputMethod(bool on) = 0;
    virtual void setInputMethodPosition(const PointT& position) = 0;
    // True when the input method places itself relative to the field.
    virtual bool inputMethodFollowsField() = 0;
    // Where the input method goes for a field of this pixel size.
    virtual PointT computeInputMethodPosition(const SizeT& fieldSize) = 0;

    DUNV_PROVIDER_SLOT(EditingServicesIC)
};
