#pragma once
#include <string>
#include <vector>

#include "app/storage/ISRowIteratorC.h"

namespace IndexedStorage
{

// The names of the registered jobs, each name once, optionally only those
// of some content types.
class ISJobIteratorC : public ISRowIteratorC
{
public:
    static constexpr int MAX_NAMES = 1000;

    ISJobIteratorC() = default;

    virtual void addContentType(int contentType);
    virtual void clearContentTypes();
    // The moves give the name; a stored name over 16 characters is given as
    // "" and the move fails.
    virtual bool first(std::string& name);
    virtual bool next(std::string& name);
    virtual bool last(std::string& name);
    virtual bool previous(std::string& name);
    virtual bool getCurrent(std::string& name) const;

    void buildQuery() override;
    bool fetchRows() override;
    void reset() override;

private:
    bool nameAt(size_t index, std::string& name) const;

    bool m_contentTypesOn = false;
    std::vector<int> m_contentTypes;
    std::vector<std::string> m_names;
    size_t m_cursor = 0;
};

} // namespace IndexedStorage
