#pragma once

// The state of a dialog's widget tree (page, focus, scroll position) kept
// while the dialog is hidden; owned by the dialog adget.
class DialogWdgMementoIC
{
public:
    virtual ~DialogWdgMementoIC() = default;
};
