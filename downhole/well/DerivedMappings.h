#pragma once

#include "downhole/BoreholeCorrection.h"
#include "project/MwdParam.h"

#include <QJsonValue>
#include <QList>

#include <cstdint>
#include <map>
#include <vector>

struct MwdRecord;
struct MwdTrackHeader;

namespace tool {
class AbstractTool;
}

// One step of a mapping: the input column corrected into the output column.
struct DerivedLink {
    int32_t input = -1;
    int32_t output = -1;
    int32_t id = 0; // pair id for compute()
};

// What one tool's correction does to the rows of one table.
struct DerivedMapping {
    std::vector<DerivedLink> links;             // in the order of the correction's pairs
    tool::AbstractBoreholeCorrection* correction = nullptr; // owned by the tool
};

// For every registered tool whose correction both reads and writes columns of
// the table, its links; the correction is loaded with the tool's member of
// bhc. Corrections are shared: build right before applying.
std::vector<DerivedMapping> buildDerivedMappings(const MwdTrackHeader& header, const QJsonValue& bhc);

// One tool's links for a table's columns; the tool is the registry's, which lives as long as the program.
struct ToolDerivedLinks {
    tool::AbstractTool* tool = nullptr;
    std::vector<DerivedLink> links;
};

// The same as buildDerivedMappings for tables whose rows come one by one (the
// session's): the tools' links are found once for a table's columns, not again for
// every row, and only the corrections are loaded at each build.
class DerivedMappingCache {
public:
    std::vector<DerivedMapping> build(const MwdTrackHeader& header, const QJsonValue& bhc);

private:
    struct TableLinks {
        QList<MwdParam> columns;
        std::vector<ToolDerivedLinks> tools;
    };
    std::map<int, TableLinks> m_tables; // by track id
};

// Writes the corrected value of each link's input into its output, links in
// order; an absent input (-999.25) gives an absent output.
void applyDerivedMappings(const std::vector<DerivedMapping>& mappings, MwdRecord& row);
