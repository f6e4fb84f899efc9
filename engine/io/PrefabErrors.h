#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The problems found in prefab and scene files, each naming the file, the node path and
// the problem: "Popup/Shop.prefab.json: Shop/Board/BtnClose: unknown component 'Buton'".
class PrefabErrors {
  public:
    void Add(std::string_view file, std::string_view nodePath, std::string_view problem) {
        m_lines.push_back(std::string(file) + ": " + std::string(nodePath) + ": " + std::string(problem));
    }
    bool Empty() const { return m_lines.empty(); }
    std::size_t Count() const { return m_lines.size(); }
    // One problem per line.
    std::string Text() const {
        std::string text;
        for (const std::string& line : m_lines)
            text += (text.empty() ? "" : "\n") + line;
        return text;
    }

  private:
    std::vector<std::string> m_lines;
};

} // namespace Engine
