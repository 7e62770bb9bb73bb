#pragma once

class QTextStream;

namespace las {

struct WellInformation;

// Local code page, left alignment, fixed notation with two decimals: every
// LAS text the suite writes goes through a stream set up so.
void setupTextStream(QTextStream& stream);

// The optional banner, then the Version, Well and Parameter sections; with
// comments, the column-heading comment lines of the Well and Parameter sections.
void writeHeaderSections(QTextStream& stream, const WellInformation& info, bool comments);

// The two comment lines that head the columns of a header section.
void writeColumnHeadings(QTextStream& stream, const char* data, const char* description);

} // namespace las
