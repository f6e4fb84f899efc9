#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace Engine {

class ListView;

// A row of a recycling list. The list reuses a cell that scrolled out of view for the next
// row that scrolls in, so everything a cell shows must be set up again for its new data;
// cells of one identifier are interchangeable. Game cells derive from it. Prefab field:
// "identifier".
class ListCell : public Behaviour {
  public:
    template <class V> void Reflect(V& v) { v("identifier", m_identifier); }
    const char* TypeName() const override { return "ListCell"; }

    const std::string& Identifier() const { return m_identifier; }
    void SetIdentifier(std::string identifier) { m_identifier = std::move(identifier); }
    // The row of data the cell shows now; -1 while it waits for reuse.
    int DataIndex() const { return m_dataIndex; }

  private:
    friend class ListView;

    std::string m_identifier;
    int m_dataIndex = -1;
};

} // namespace Engine
