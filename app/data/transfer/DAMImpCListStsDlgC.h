#pragma once
#include <cstdint>
#include <memory>

#include "app/data/transfer/ImportStatusDlgC.h"
#include "app/services/IndividualMsgBoxC.h"

class IdexReaderC;

// The import of a code list from an IDEX file. The whole file is read into
// the reader's code table first (progress to 0.1); only a file read to its
// end replaces the stored code list, in one transaction with the name
// record of the chosen name. A damaged file, an abort or a removed stick
// leave the code list from before.
class DAMImpCListStsDlgC : public ImportStatusDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 14750;
    static constexpr TEXT_ID CODE_LIST_TEXT = 7945;
    static constexpr int STEPS_PER_POLL = 50;

    explicit DAMImpCListStsDlgC(const char* codeListName);
    ~DAMImpCListStsDlgC() override;

    // The box of a code-list file that cannot be read (damaged, or no code
    // list): the file named, nothing imported.
    class UnreadableBoxC : public IndividualMsgBoxC
    {
    public:
        explicit UnreadableBoxC(const std::u16string& file);
    };
    bool wasSourceUnreadable() const { return m_sourceUnreadable; }

protected:
    void runFirst() override;
    CommandC* finish() override;
    // The stored list replaced by the table and the name; false when the
    // storage refused (the old list kept).
    virtual bool replaceCodeList();

private:
    void readFile();

    std::unique_ptr<IdexReaderC> m_reader;
    bool m_sourceUnreadable = false;
};
