#pragma once

#include "downhole/BoreholeCorrection.h"

#include <QJsonValue>

#include <cstdint>
#include <vector>

struct MwdRecord;
struct MwdTrackHeader;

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

// Writes the corrected value of each link's input into its output, links in
// order; an absent input (-999.25) gives an absent output.
void applyDerivedMappings(const std::vector<DerivedMapping>& mappings, MwdRecord& row);
