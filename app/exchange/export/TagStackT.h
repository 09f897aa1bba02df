#pragma once
#include <cstddef>
#include <cstdint>

// The XML tags a user format's output has opened and not closed yet, so that
// the channel can keep the output balanced. One stack, made on first use.
struct TagStackT
{
    static constexpr int MAX_TAGS = 10;
    // A name's characters that count, its terminating zero after them.
    static constexpr std::size_t NAME_SIZE = 57;

    // 1 while the output is XML and its tags are balanced.
    std::uint8_t xmlMode = 0;
    // Open tags; entry 0 is the outermost.
    std::uint16_t count = 0;
    char names[MAX_TAGS][NAME_SIZE] = {};
};

TagStackT& getTagStack();
void deleteTagStack();
// XML mode when "<?xml " occurs within the first length characters.
void detectXmlHeader(const char* text, std::size_t length);
bool isXmlMode();
// Copies the source into the destination (OUTPUT_LINE_SIZE bytes) with its
// tags balanced against the stack; unchanged outside XML mode.
void balanceTags(char* destination, const char* source);

// The steps of the balancing, on the stack: the innermost tag leaves it
// (false when none is open); the closing tags of every open tag from the
// innermost down to index, each with a line feed, appended to the text;
// the name pushed unless ten are open (false then).
bool popTag();
void closeTagsTo(int index, char* text, std::size_t size);
bool reopenTag(const char* name);
