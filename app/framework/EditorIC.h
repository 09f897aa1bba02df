#pragma once

// The editor of a field being edited, as the framework's edit command sees
// it. The editors implement it; their own operations extend this interface.
class EditorIC
{
public:
    virtual ~EditorIC() = default;
    // The editor's test of its own state, which an edit command carrying the
    // editor must pass.
    virtual bool isValid() const = 0;
};
