/*
 * Balances the XML tags of text that arrives in pieces. detectXmlHeader has to run first, since it
 * switches the balancing on or off; balanceTags then scans its source character by character,
 * pushes names that open, pops names that close and inserts closing tags that are due. The stack
 * outlives the call, so a tag opened in one piece can be closed in a later one. deleteTagStack
 * drops the open names and the mode together.
 */
#include "app/exchange/export/TagStackT.h"

#include <cstring>
#include <string>

#include "app/exchange/export/OutputChannel.h"

namespace
{
TagStackT* g_tagStack = nullptr;

// Names longer than this keep their first characters and a mark.
const std::size_t TAG_NAME_KEPT = 55;
// The mark lies outside the range isNameChar accepts, so a shortened name cannot equal a short one
// read from the text.
const char TAG_LONG_NAME_MARK = 1;

// The name runs from '!' to 'z'; '/' and the tag's own '>' end it.
bool isNameChar(char c)
{
    return c >= '!' && c <= 'z' && c != '/' && c != '>';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The name as the stack holds it.
std::string tagStoredName(const std::string& name)
{
    // A name of 56 characters becomes 55 and the mark, which with the terminating zero fills the
    // 57 bytes of an entry. Long names that agree in their first 55 characters count as the same
    // tag.
    if (name.size() <= TAG_NAME_KEPT)
        return name;
    return name.substr(0, TAG_NAME_KEPT) + TAG_LONG_NAME_MARK;
}

// The index of the innermost open tag of the name, -1 when none is open.
int tagFind(const TagStackT& stack, const std::string& stored)
{
    for (int i = stack.count - 1; i >= 0; --i)
        if (stored == stack.names[i])
            return i;
    return -1;
}

// The closing tags of the open tags from the innermost down to index, each
// with a line feed; they leave the stack.
std::string tagCloseDownTo(int index)
{
    // The tag at index is closed too: with three tags open, index 1 closes entries 2 and 1 and
    // leaves entry 0.
    TagStackT& stack = getTagStack();
    std::string closing;
    while (stack.count > index)
    {
        closing += "</";
        closing += stack.names[stack.count - 1];
        closing += ">\n";
        // Only after the name has been copied, because popTag clears the entry.
        popTag();
    }
    return closing;
}

// Where the scan in balanceTags stands. Attributes and the end of a tag count as TAG_TEXT, and
// each call starts there.
enum TagScanT
{
    TAG_TEXT,
    TAG_AFTER_LT,
    TAG_OPEN_NAME,
    TAG_CLOSE_NAME,
};
} // namespace

TagStackT& getTagStack()
{
    if (g_tagStack == nullptr)
        g_tagStack = new TagStackT();
    return *g_tagStack;
}

void deleteTagStack()
{
    delete g_tagStack;
    g_tagStack = nullptr;
}

void detectXmlHeader(const char* text, std::size_t length)
{
    TagStackT& stack = getTagStack();
    // Only the mode is set here; names already on the stack stay.
    stack.xmlMode = 0;
    if (text == nullptr)
        return;
    const std::string head(text, strnlen(text, length));
    stack.xmlMode = head.find("<?xml ") != std::string::npos ? 1 : 0;
}

bool isXmlMode()
{
    // Tests the pointer itself, so that asking for the mode does not create the stack.
    return g_tagStack != nullptr && g_tagStack->xmlMode != 0;
}

bool popTag()
{
    TagStackT& stack = getTagStack();
    if (stack.count == 0)
        return false;
    --stack.count;
    std::memset(stack.names[stack.count], 0, TagStackT::NAME_SIZE);
    return true;
}

void closeTagsTo(int index, char* text, std::size_t size)
{
    // A negative index closes every open tag. The tags leave the stack before the buffer is looked
    // at, so they are closed even when there is no buffer to write to.
    const std::string closing = tagCloseDownTo(index < 0 ? 0 : index);
    if (text == nullptr || size == 0)
        return;
    const std::size_t used = strnlen(text, size - 1);
    // strncat writes its zero beyond the count it is given, hence the one byte held back from
    // size.
    std::strncat(text, closing.c_str(), size - 1 - used);
}

bool reopenTag(const char* name)
{
    TagStackT& stack = getTagStack();
    if (name == nullptr || stack.count >= TagStackT::MAX_TAGS)
        return false;
    const std::string stored = tagStoredName(name);
    // Clearing the entry first supplies the terminating zero, which the copy below does not bring
    // along.
    std::memset(stack.names[stack.count], 0, TagStackT::NAME_SIZE);
    std::memcpy(stack.names[stack.count], stored.data(), stored.size());
    ++stack.count;
    return true;
}

void balanceTags(char* destination, const char* source)
{
    if (destination == nullptr)
        return;
    const char* in = source != nullptr ? source : "";
    std::string out;
    if (isXmlMode())
    {
        TagStackT& stack = getTagStack();
        TagScanT scan = TAG_TEXT;
        std::size_t tagStart = 0; // where the tag's '<' stands in out
        std::string name;
        for (const char* p = in; *p != '\0'; ++p)
        {
            const char c = *p;
            switch (scan)
            {
            case TAG_TEXT:
                if (c == '>' && !out.empty() && out.back() == '/')
                {
                    // An empty-element tag closes the innermost open tag.
                    if (!popTag())
                    {
                        out.pop_back();
                        continue;
                    }
                }
                if (c == '<')
                {
                    // Remembered because closing tags may have to go in front of this tag, or the
                    // tag be cut out again, once its name is known.
                    tagStart = out.size();
                    scan = TAG_AFTER_LT;
                }
                out += c;
                break;
            case TAG_AFTER_LT:
                out += c;
                if (isBlank(c))
                    break;
                name.clear();
                // Declarations and processing instructions, such as the XML header itself, have no
                // closing tag and stay off the stack.
                if (c == '!' || c == '?')
                    scan = TAG_TEXT;
                else if (c == '/')
                    scan = TAG_CLOSE_NAME;
                else
                {
                    name += c;
                    scan = TAG_OPEN_NAME;
                }
                break;
            case TAG_OPEN_NAME:
                if (isNameChar(c))
                {
                    // The name stops growing at 56 characters, one more than is kept, so
                    // tagStoredName still sees that it was too long; the output gets all of it.
                    if (name.size() < TagStackT::NAME_SIZE - 1)
                        name += c;
                    out += c;
                    break;
                }
                {
                    const std::string stored = tagStoredName(name);
                    const int open = tagFind(stack, stored);
                    // A name that is already open does not nest in itself: with a and b open, a
                    // new a first puts out the closing tags of b and a.
                    if (open >= 0)
                        out.insert(tagStart, tagCloseDownTo(open));
                    if (c != '/')
                        reopenTag(name.c_str());
                }
                scan = TAG_TEXT;
                --p; // the character that ended the name is text
                break;
            case TAG_CLOSE_NAME:
                if (isBlank(c))
                {
                    out += c;
                    break;
                }
                if (isNameChar(c))
                {
                    if (name.size() < TagStackT::NAME_SIZE - 1)
                        name += c;
                    out += c;
                    break;
                }
                scan = TAG_TEXT;
                if (name.empty())
                {
                    if (!popTag())
                    {
                        out.pop_back(); // the '/'
                        if (c != '>')
                            out += c;
                        break;
                    }
                    out += c;
                    break;
                }
                {
                    const int open = tagFind(stack, tagStoredName(name));
                    if (open < 0)
                    {
                        // Not open at all: the tag goes, its '>' with it.
                        out.erase(tagStart);
                        if (c != '>')
                            out += c;
                        break;
                    }
                    // Tags opened inside the one being closed go first: with a, b and c open, a
                    // closing a gets the closing tags of c and b in front of it. The pop below
                    // then removes a, whose closing tag the source supplies.
                    if (open < stack.count - 1)
                        out.insert(tagStart, tagCloseDownTo(open + 1));
                    popTag();
                    out += c;
                }
                break;
            }
        }
    }
    else
    {
        out = in;
    }
    // Inserted closing tags can make the result longer than the source, so it is cut to leave room
    // for the zero. As it was built apart, source and destination may be the same buffer.
    if (out.size() > OUTPUT_LINE_SIZE - 1)
        out.resize(OUTPUT_LINE_SIZE - 1);
    std::memcpy(destination, out.c_str(), out.size() + 1);
}
