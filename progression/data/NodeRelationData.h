#pragma once
// One directed edge of a campaign map's node graph: winning the previous node
// leads on to the next. The map screen draws a trail along each.

namespace Korvane {

class NodeRelationData {
public:
    NodeRelationData(int excelId, int previousNodeExcelId, int nextNodeExcelId)
        : m_excelId(excelId),
          m_previousNodeExcelId(previousNodeExcelId),
          m_nextNodeExcelId(nextNodeExcelId) {}

    int ExcelId() const { return m_excelId; }
    int PreviousNodeExcelId() const { return m_previousNodeExcelId; }
    int NextNodeExcelId() const { return m_nextNodeExcelId; }

private:
    int m_excelId;
    int m_previousNodeExcelId;
    int m_nextNodeExcelId;
};

}  // namespace Korvane
