#pragma once

namespace Engine {

class ListCell;
class ListView;

// What a recycling list asks of whoever owns its data.
class ListViewDataSource {
  public:
    virtual ~ListViewDataSource() = default;
    virtual int GetCellCount(ListView& list) = 0;
    // The height of a row, in canvas units.
    virtual float GetCellSize(ListView& list, int dataIndex) = 0;
    // The cell that shows a row, set up for it: one taken from list.DequeueCell (reused or
    // new), or null to leave the row empty.
    virtual ListCell* GetCell(ListView& list, int dataIndex) = 0;
};

} // namespace Engine
