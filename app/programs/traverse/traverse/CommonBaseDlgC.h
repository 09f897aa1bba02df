#pragma once
#include <cstdint>

#include "app/framework/UserDialogAdgC.h"

class TraverseApplC;

// The base of the traverse's dialogs that show and edit values without
// measuring: the owning traverse application (set by it before the dialog
// is pushed; the dialogs reach the traverse's data only through it) and a
// first-activation mark for one-time work.
class CommonBaseDlgC : public UserDialogAdgC
{
public:
    explicit CommonBaseDlgC(std::int16_t dialogId) : UserDialogAdgC(dialogId) {}
    ~CommonBaseDlgC() override = default;

    virtual void setApplication(TraverseApplC* application) { m_application = application; }
    virtual TraverseApplC* getApplication() const { return m_application; }

protected:
    bool isFirstActivation() const { return m_firstActivation; }
    void clearFirstActivation() { m_firstActivation = false; }

private:
    bool m_firstActivation = true;
    TraverseApplC* m_application = nullptr;
};
