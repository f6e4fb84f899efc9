#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/JsonReader.h"

namespace Engine {

// Reads a JSON text straight into a document in one pass, several times faster than the
// general parser, which keeps a copy of every character it reads for its error messages.
// It accepts only what the general parser accepts and builds the same document: a
// repeated key keeps its first place and takes the last value; a whole number is unsigned,
// or signed when written with a minus, and a double when out of their range. It gives up
// on whatever it does not take on (any error, a byte-order mark, a number whose double
// would overflow or underflow) and then returns nothing, so that the caller asks the
// general parser, which also words the error.
class JsonParser {
  public:
    static std::optional<Json> Parse(std::string_view text);

  private:
    // What the text may hold next.
    enum class Step { Value, Done, Fail };

    // An array or object whose members are being read; they wait on the value stack (and
    // the key stack) from the given positions until it closes.
    struct Container {
        bool IsObject = false;
        std::size_t FirstValue = 0;
        std::size_t FirstKey = 0;
    };

    explicit JsonParser(std::string_view text) : m_at(text.data()), m_end(text.data() + text.size()) {}

    Step ReadValue();
    Step ReadKey();
    Step AfterValue();
    void Close();

    bool ReadScalar(Json& out);
    bool ReadWord(std::string_view word);
    bool ReadNumber(Json& out);
    template <class T> bool ReadWholeNumber(const char* start, Json& out);
    bool ReadString(std::string& out);
    bool ReadEscape(std::string& out);
    bool ReadCodePoint(std::string& out);
    bool ReadHex4(unsigned& out);
    bool SkipUtf8Sequence();
    bool SkipDigits();
    void SkipSpace();
    bool Take(char c);

    const char* m_at;
    const char* m_end;
    std::vector<Json> m_values;
    std::vector<std::string> m_keys;
    std::vector<Container> m_open;
};

} // namespace Engine
