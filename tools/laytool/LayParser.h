#pragma once
#include <string>
#include <vector>

#include "tools/laytool/LayModel.h"

// Reads the readable sources of a language (any number of files, each line
// one statement) into the model. Every refusal names the file, the line and
// the reason; parsing goes on after an error so that one run lists them all.
class LayParserC
{
public:
    explicit LayParserC(LanguageT& language) : m_language(language) {}

    // Parses the text of one file named file.
    void parse(const std::string& file, const std::string& text);
    // Checks what a whole language needs once every file is read.
    void finish();

    bool ok() const { return m_errors.empty(); }
    const std::vector<std::string>& errors() const { return m_errors; }

private:
    struct TokenT
    {
        std::string key;   // before '=', empty for a plain word or string
        std::string value; // the word, string or value after '='
        bool quoted = false;
    };

    bool tokenize(const std::string& line, std::vector<TokenT>& tokens);
    void statement(std::vector<TokenT>& tokens);
    void info(std::vector<TokenT>& tokens);
    void font(std::vector<TokenT>& tokens);
    void text(std::vector<TokenT>& tokens);
    void dialog(std::vector<TokenT>& tokens);
    void page(std::vector<TokenT>& tokens);
    void leaf(const WidgetKindT& kind, std::vector<TokenT>& tokens);
    void level(std::vector<TokenT>& tokens);
    // Header keys shared by dialogs, pages and leaves; false when not one.
    bool headerKey(const TokenT& token, RecordT& record);
    bool number(const std::string& text, long min, long max, long& value);
    bool numberKey(const TokenT& token, long min, long max, long& value);
    bool codes(const std::string& text, std::vector<std::uint32_t>& out);
    void error(const std::string& reason);
    void errorAt(const SourcePlaceT& place, const std::string& reason);

    LanguageT& m_language;
    std::vector<std::string> m_errors;
    SourcePlaceT m_place;
    DialogT* m_dialog = nullptr;
    PageT* m_page = nullptr;
    RecordT* m_softkeys = nullptr;
};

// The text of a quoted source string: UTF-8 with the escapes \" \\ \n \t
// and \uXXXX; false with a reason for a malformed one.
bool decodeQuoted(const std::string& raw, std::u16string& out, std::string& reason);
