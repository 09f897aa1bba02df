/*
 * Holds one set of three offsets together with the point id that also serves as the record's text
 * id. The setters change the members and call clearSaved(), while write() and read() pass the same
 * members through the private fields().
 */
#pragma once
#include <string>

#include "app/storage/FSFieldbookItemC.h"

// The target offsets in force (item type 22), recorded just before the
// measurement they apply to.
class FS3DOffsetC : public FSFieldbookItemC
{
public:
    FS3DOffsetC();
    ~FS3DOffsetC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;
    void getTextId(std::string& textId) const override { textId = m_pointId; }

    // Points into the object itself, so the text changes with the next setPointId() or read() and
    // must not outlive the object.
    const char* getPointId() const { return m_pointId; }
    void setPointId(const char* id)
    {
        copyText(m_pointId, id);
        clearSaved();
    }
    double getFirstOffset() const { return m_offsets[0]; }
    void setFirstOffset(double v) { set(0, v); }
    double getSecondOffset() const { return m_offsets[1]; }
    void setSecondOffset(double v) { set(1, v); }
    double getThirdOffset() const { return m_offsets[2]; }
    void setThirdOffset(double v) { set(2, v); }

private:
    bool fields(FSFieldListC& fields);
    // The index must be 0 to 2; the three public offset setters pass just these constants.
    void set(int index, double value)
    {
        m_offsets[index] = value;
        clearSaved();
    }

    char m_pointId[FS_TEXT_CAPACITY] = {};
    double m_offsets[3] = {0.0, 0.0, 0.0};
};
